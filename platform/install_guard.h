// One way to install an object in a process-wide slot of the program (the user interface, the
// clock, the profile, the MIDI services, the MIDI timing) for a while: the guard installs it and
// puts back what was installed before when it goes.
#pragma once

#include <type_traits>
#include <utility>

// A Slot says what it holds (Value: a pointer that is not owned, or a small value) and gives
// Installed() and Install(Value).
template <class Slot>
class InstallGuard {
 public:
  using Value = typename Slot::Value;

  explicit InstallGuard(Value value) : m_previous(Slot::Installed()) {
    Slot::Install(std::move(value));
  }
  // For a slot of pointers: the object itself.
  template <class T>
  requires std::is_pointer_v<Value> && std::is_convertible_v<T*, Value>
  explicit InstallGuard(T& object) : InstallGuard(static_cast<Value>(&object)) {}
  ~InstallGuard() { Slot::Install(std::move(m_previous)); }
  InstallGuard(const InstallGuard&) = delete;
  InstallGuard& operator=(const InstallGuard&) = delete;

 private:
  Value m_previous;
};
