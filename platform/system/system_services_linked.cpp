// A build without modules (a static one): the services are in the program itself.
#include "platform/system/system_services.h"

SystemServices* GetSystemServices(std::string&, ProfileModule) {
  return TambloSystemServicesV1();
}

// The backends and the profile are linked in: nothing is saved by not asking them.
bool MidiSystemMayBeThere() {
  return true;
}

bool UserProfileMayBeThere() {
  return true;
}
