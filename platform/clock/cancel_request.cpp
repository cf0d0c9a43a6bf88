#include "platform/clock/cancel_request.h"

#include "platform/clock/clock.h"

void CancelRequest::Request() {
  m_requested.store(true, std::memory_order_release);
  std::lock_guard<std::mutex> lock(m_sleepingMutex);
  if (m_sleeping)
    m_sleeping->Notify();
}

CancellableWait::CancellableWait(CancelRequest* cancel, WakeSignal& signal) : m_cancel(cancel) {
  if (!m_cancel)
    return;
  std::lock_guard<std::mutex> lock(m_cancel->m_sleepingMutex);
  m_previous = m_cancel->m_sleeping;
  m_cancel->m_sleeping = &signal;
}

CancellableWait::~CancellableWait() {
  if (!m_cancel)
    return;
  std::lock_guard<std::mutex> lock(m_cancel->m_sleepingMutex);
  m_cancel->m_sleeping = m_previous;
}
