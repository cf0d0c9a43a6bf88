/*
 * Fills a tm of the call's own through localtime_r, so threads share no static result.
 */
#include "platform/clock/local_time.h"

std::tm LocalTime(std::time_t seconds) {
  std::tm local{};
  localtime_r(&seconds, &local);
  return local;
}
