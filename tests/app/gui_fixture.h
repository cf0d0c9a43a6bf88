// The application started as tamblo starts it, for a test: an in-memory profile, the Qt user
// interface, scripted answers for the modal dialogs and, when the test gives them, MIDI services.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <optional>

#include "app/main_frame.h"
#include "app/qt_user_interface.h"
#include "app/tambloapp.h"
#include "platform/clock/cancel_request.h"
#include "platform/midi/midi_services.h"
#include "platform/profile/profile.h"
#include "settings/device_selection.h"
#include "tests/app/modal_script.h"

class GuiFixture : public testing::Test {
 protected:
  void SetUp() override {
    theApp.SetProfile(&profile);
    theApp.SetUserInterface(&ui);
    ui.SetCancelRequest(&theApp.Cancel());
    g_midiInNames.clear();
    g_midiOutNames.clear();
    g_nMidiInDev = 1;
    g_nMidiOutDev = 1;
  }
  void TearDown() override {
    theApp.Cancel().Clear();
    theApp.ExitInstance();
    theApp.SetSimulator(nullptr);
    theApp.SetMidiServices(nullptr);
    theApp.SetUserInterface(nullptr);
    theApp.SetProfile(nullptr);
  }

  // The MIDI services the application uses, until the test ends.
  void UseMidiServices(MidiServices& services) { theApp.SetMidiServices(&services); }

  // Starts the application; the frame is then up and shown.
  CMainFrame& Start(const CommandLineInfo& cmdInfo = {}) {
    EXPECT_TRUE(theApp.InitInstance(cmdInfo));
    CMainFrame* frame = theApp.MainFrame();
    EXPECT_NE(frame, nullptr);
    ui.SetOwnerWindow(frame);
    QCoreApplication::processEvents();
    return *frame;
  }

  MemoryProfile profile;
  QtUserInterface ui;
  ModalScript script;
};
