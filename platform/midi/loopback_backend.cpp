#include "platform/midi/loopback_backend.h"
