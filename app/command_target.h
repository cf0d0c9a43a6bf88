// Command routing: a command id travels along the view, the document, the main window and the
// application until one of them has a handler for it. Each keeps a table of (id, handler).
#pragma once

#include <cstddef>

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  // True when this target has a handler for `id`; the handler has then run.
  virtual bool OnCmdMsg(int id) = 0;
};

template <class Target>
struct MessageMapEntry {
  int id;
  void (Target::*handler)();
};

// Runs the handler `map` gives for `id`, if any.
template <class Target, size_t N>
bool DispatchCommand(Target& target, const MessageMapEntry<Target> (&map)[N], int id) {
  for (const MessageMapEntry<Target>& entry : map) {
    if (entry.id == id) {
      (target.*entry.handler)();
      return true;
    }
  }
  return false;
}
