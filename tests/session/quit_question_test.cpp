// A main window asked to close: at once when no transfer runs; while one does, only after the
// user chose to stop it and it has ended.
#include "session/quit_question.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/clock/cancel_request.h"
#include "tests/support/scripted_ui.h"

namespace {

class Owner : public TransferRunner {
 public:
  bool IsTransferRunning() const override { return running; }
  void QuitAfterTransfer() override { quitAfter = true; }
  CancelRequest& Cancel() override { return cancel; }
  UserInterface& Ui() override { return ui; }

  bool running = false;
  bool quitAfter = false;
  CancelRequest cancel;
  ScriptedUserInterface ui;
};

TEST(QuitQuestion, AsksWhileATransferRunsAndAYesStopsItAndClosesAfter) {
  struct Case {
    const char* what;
    bool running;
    bool stopAsked;              // a stop was asked for before
    std::optional<bool> answer;  // nothing: no question is asked
    bool mayClose;
    bool stopsAndQuitsAfter;
  };
  const Case cases[] = {
      {"no transfer", false, false, std::nullopt, true, false},
      {"a transfer, Yes", true, false, true, false, true},
      {"a transfer, No", true, false, false, false, false},
      {"a transfer already being stopped", true, true, std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Owner owner;
    owner.running = c.running;
    if (c.stopAsked)
      owner.cancel.Request();
    if (c.answer)
      owner.ui.AddYesNoAnswer(*c.answer);
    QuitQuestion question;
    EXPECT_EQ(question.MayClose(owner), c.mayClose);
    EXPECT_EQ(owner.ui.Events(),
              c.answer ? std::vector<std::string>{std::string("ask:") + kStopTransferQuestion}
                       : std::vector<std::string>{});
    EXPECT_EQ(owner.quitAfter, c.stopsAndQuitsAfter);
    EXPECT_EQ(owner.cancel.Requested(), c.stopAsked || c.stopsAndQuitsAfter);
  }
}

// The transfer goes on while the question is open and may end before the answer.
TEST(QuitQuestion, AnAnswerGivenAfterTheTransferEndedClosesOnYesOnly) {
  class EndingUi : public ScriptedUserInterface {
   public:
    explicit EndingUi(bool& running) : m_running(running) {}
    bool AskYesNo(const std::string& question) override {
      m_running = false;
      return ScriptedUserInterface::AskYesNo(question);
    }

   private:
    bool& m_running;
  };
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    class EndingOwner : public Owner {
     public:
      UserInterface& Ui() override { return ending; }
      EndingUi ending{running};
    } owner;
    owner.running = true;
    owner.ending.AddYesNoAnswer(yes);
    QuitQuestion question;
    EXPECT_EQ(question.MayClose(owner), yes);
    EXPECT_FALSE(owner.quitAfter);
    EXPECT_FALSE(owner.cancel.Requested());
  }
}

}  // namespace
