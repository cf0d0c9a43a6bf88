// A build without modules (a static one): the services are in the program itself.
#include "platform/system/system_services.h"

SystemServices* GetSystemServices(std::string&) {
  return TambloSystemServicesV1();
}
