// Frees the places of dead servers in the JACK library's server registry. The registry has room
// for eight servers, and jackd only takes back the place of a dead server that had the name it
// starts under; test servers have a name of their own each time, so every one that was killed
// before it could unregister (a timeout, a kill -9) would keep its place until none is left.
#pragma once

// The number of places freed; 0 also when there is no registry or it is not laid out as expected.
// `registryPath` is libjack's unless a test gives a file of its own.
int ReclaimDeadJackServers(const char* registryPath = "/dev/shm/jack-shm-registry");
