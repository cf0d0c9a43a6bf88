/*
 * Runs one job at a time on its own thread and brings its result back to the GUI thread. The job's
 * last post calls Finish, which joins the thread and runs `end`; Stop ends it early without `end`.
 * Both run on the GUI thread, and the shared line, once closed, turns posts still queued into
 * no-ops.
 */
#include "session/transfer_thread.h"

#include <utility>

#include "platform/clock/cancel_request.h"
#include "session/gui_poster.h"
#include "session/gui_thread_ui.h"

TransferThread::TransferThread(GuiPoster& poster) : m_poster(poster) {}

TransferThread::~TransferThread() {
  Stop();
}

bool TransferThread::Start(UserInterface& shown, std::unique_ptr<AudioSendBox> box,
                           CancelRequest& cancel, Job job, Status status, End end) {
  // Still joinable after the job has returned, until Finish or Stop joins it, so no second job can
  // slip in between.
  if (m_thread.joinable() || !box)
    return false;
  // A new line for each transfer: closing an old one cannot silence the next. Posts share its
  // ownership, so they can still test it after m_line is reset.
  m_line = std::make_shared<GuiThreadLine>();
  m_box = std::move(box);
  m_cancel = &cancel;
  m_end = std::move(end);
  // Everything the thread uses is made here, before it starts, and stays its own.
  auto ui = std::make_shared<GuiThreadUserInterface>(m_poster, shown, m_line);
  auto audioBox = std::make_shared<GuiThreadAudioSendBox>(m_poster, *m_box, m_line);
  auto postStatus = [poster = &m_poster, line = m_line,
                     status = std::move(status)](const std::string& text) {
    poster->Post([line, status, text] {
      if (!line->Closed() && status)
        status(text);
    });
  };
  m_thread = std::thread([this, line = m_line, ui, audioBox, postStatus, job = std::move(job)] {
    std::optional<TransferView> shown;
    {
      TransferThreadSide side{*ui, *audioBox, postStatus};
      shown = job(side);
    }
    // The last thing this thread does: the GUI thread then joins it.
    m_poster.Post([this, line, shown = std::move(shown)]() mutable {
      // Tested before `this` is touched: after Stop the object may be gone by the time this post
      // runs.
      if (!line->Closed())
        Finish(std::move(shown));
    });
  });
  return true;
}

void TransferThread::Finish(std::optional<TransferView> shown) {
  m_thread.join();
  m_line.reset();
  m_box.reset();
  m_cancel = nullptr;
  // Taken out and cleared before the call, so `end` may start another transfer without its new
  // m_end being wiped afterwards.
  End end = std::move(m_end);
  m_end = nullptr;
  if (end)
    end(std::move(shown));
}

void TransferThread::Stop() {
  if (!m_thread.joinable())
    return;
  // The cancel comes first, so a job released from a question already finds it. The line must be
  // closed before the join: the job could otherwise wait for an answer from this very thread,
  // which is blocked here.
  m_cancel->Request();
  m_line->Close();
  m_thread.join();
  m_line.reset();
  m_box.reset();
  m_cancel = nullptr;
  m_end = nullptr;
}
