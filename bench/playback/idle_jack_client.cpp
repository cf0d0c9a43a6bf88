// The benchmark's idle JACK client: two output ports of silence, until its standard input ends.
// A program of its own, so that it meets the benchmark's JACK server in the benchmark's /dev/shm.
#include <jack/jack.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {
jack_port_t* g_ports[2];
}

int main() {
  jack_status_t status;
  jack_client_t* client = jack_client_open("idle", JackNoStartServer, &status);
  if (!client)
    return 1;
  for (int k = 0; k < 2; ++k)
    g_ports[k] = jack_port_register(client, ("out_" + std::to_string(k + 1)).c_str(),
                                    JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
  jack_set_process_callback(
      client,
      [](jack_nframes_t frames, void*) {
        for (jack_port_t* port : g_ports)
          std::memset(jack_port_get_buffer(port, frames), 0, frames * sizeof(float));
        return 0;
      },
      nullptr);
  jack_activate(client);
  std::printf("idle client ready\n");
  std::fflush(stdout);
  char line[16];
  while (std::fgets(line, sizeof line, stdin)) {
  }
  jack_client_close(client);
  return 0;
}
