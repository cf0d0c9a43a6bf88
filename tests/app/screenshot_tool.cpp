// Takes pictures of the main window and of every dialog, for a person to look at: each window is
// shown, painted and saved as a PNG into the folder given. scripts/screenshots.sh runs it under
// a virtual X display.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/app_art.h"
#include "app/dump_progress_window.h"
#include "app/main_frame.h"
#include "app/midi_settings_dlg.h"
#include "app/modal_dialog.h"
#include "app/qt_user_interface.h"
#include "app/tambloapp.h"
#include "platform/profile/profile.h"
#include "playback/player_engine.h"
#include "session/gui_simulator.h"
#include "session/wire_time.h"
#include "settings/device_rules.h"
#include "settings/device_selection.h"
#include "sim/simulated_sampler.h"
#include "tests/support/clocked_audio_output.h"
#include "transfer/le_bytes.h"

namespace {

QString g_folder;
// The file the save dialog of a Get answers with; empty: the dialog is cancelled.
QString g_getPath;
// Set while the "MIDI Drivers" dialog of a first run with a lone device of each kind is shown.
bool g_firstRun = false;
// Names for the next message boxes, in order, in place of "message-N".
QStringList g_messageNames;
// The name of the next file dialog's picture, which then takes the file it shows chosen.
QString g_fileDialogPicture;
// How the audio question of a Send is answered.
int g_audioAnswer = QMessageBox::Yes;

void Settle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Save(const QPixmap& pixmap, const QString& name) {
  const QString path = QDir(g_folder).filePath(name + ".png");
  std::printf("%s %s\n", pixmap.save(path) ? "wrote" : "could not write", qPrintable(path));
}

void SaveScreen(const QString& name) {
  Save(QGuiApplication::primaryScreen()->grabWindow(0), name);
}

QPixmap Enlarged(const QPixmap& pixmap, int factor) {
  return pixmap.scaled(pixmap.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Shows each modal dialog, takes its picture and ends it the way `answer` says.
int PictureAndAnswer(QDialog& dialog, const QString& name, const std::function<int()>& answer) {
  dialog.show();
  Settle(300);
  Save(dialog.grab(), name);
  SaveScreen(name + "-screen");
  const int result = answer();
  dialog.hide();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
  QDir().mkpath(g_folder);
  QApplication::setWindowIcon(AppIcon());

  MemoryProfile profile;
  theApp.SetProfile(&profile);
  QtUserInterface ui;
  theApp.SetUserInterface(&ui);
  // The progress windows' Cancel stops what runs, as in the program.
  ui.SetCancelRequest(&theApp.Cancel());
  // A device of the tool's own, so that the audio question shows its Listen button.
  theApp.SetPlayback(MakePlaybackEngine(
      std::make_unique<ClockedAudioOutput>(std::make_shared<ClockedAudioOutput::Shared>()),
      DefaultSteadyClock()));
  if (!theApp.InitInstance({}))
    return 1;
  ui.SetOwnerWindow(theApp.MainWindow());
  CMainFrame& frame = *theApp.MainFrame();
  Settle(500);
  Save(frame.grab(), "main-window");
  SaveScreen("main-window-screen");
  const QRect outer = frame.frameGeometry();
  Save(Enlarged(QGuiApplication::primaryScreen()->grabWindow(0, outer.x(), outer.y(), outer.width(),
                                                             outer.height()),
                2),
       "main-window-frame-x2");
  std::printf("main window: frame %d,%d %dx%d\n", outer.x(), outer.y(), outer.width(),
              outer.height());

  Save(Enlarged(AppIconPixmap(), 8), "art-icon-x8");
  QPixmap strip(3 * kToolbarButtonWidth, kToolbarButtonHeight);
  strip.fill(QColor(0xC0, 0xC0, 0xC0));
  {
    QPainter painter(&strip);
    for (int i = 0; i < 3; ++i)
      painter.drawPixmap(i * kToolbarButtonWidth, 0,
                         ToolbarButtonIcon(i).pixmap(kToolbarButtonWidth, kToolbarButtonHeight));
  }
  Save(Enlarged(strip, 8), "art-toolbar-x8");

  // The device lists as a machine with a few interfaces would have them.
  g_midiInNames = {"MPU-401", "Ext In A", "USB MIDI Interface Port 12", "a2j Midi Through"};
  g_midiOutNames = {"Microsoft GS Wavetable", "Ext Out A"};
  g_nMidiInDev = 1;
  g_nMidiOutDev = 1;

  SetModalDialogRunner([](QDialog& dialog) -> int {
    if (auto* settings = dynamic_cast<CMidiSettingsDlg*>(&dialog); settings && g_firstRun) {
      return PictureAndAnswer(dialog, "midi-drivers-first-run",
                              [] { return static_cast<int>(QDialog::Rejected); });
    }
    if (auto* settings = dynamic_cast<CMidiSettingsDlg*>(&dialog)) {
      return PictureAndAnswer(dialog, "midi-drivers", [settings] {
        // A name over the limit: the warning, and the dialog stays open.
        settings->m_comboMidiIn->setCurrentIndex(
            settings->m_comboMidiIn->findText("USB MIDI Interface Port 12"));
        settings->m_comboMidiIn->showPopup();
        Settle(300);
        SaveScreen("midi-drivers-list-screen");
        settings->m_comboMidiIn->hidePopup();
        settings->OkButton()->click();
        return static_cast<int>(QDialog::Rejected);
      });
    }
    const QString title = dialog.windowTitle();
    if (dialog.objectName() == QStringLiteral("AudioSendQuestion")) {
      static int count = 0;
      const int result =
          PictureAndAnswer(dialog, QStringLiteral("audio-send-question-%1").arg(++count),
                           [] { return g_audioAnswer; });
      // The question again with another rate chosen: it names that rate.
      if (auto* rates = dialog.findChild<QComboBox*>(QStringLiteral("AudioSendRate"));
          rates && count == 2) {
        rates->setCurrentIndex(rates->findData(18000));
        PictureAndAnswer(dialog, QStringLiteral("audio-send-question-2-at-18000"),
                         [] { return 0; });
      }
      return result;
    }
    if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) {
      static int count = 0;
      const QString boxName = g_messageNames.isEmpty() ? QStringLiteral("message-%1").arg(++count)
                                                       : g_messageNames.takeFirst();
      return PictureAndAnswer(dialog, boxName, [box] {
        return static_cast<int>(box->standardButtons() & QMessageBox::Yes ? QMessageBox::Yes
                                                                          : QMessageBox::Ok);
      });
    }
    QString name = dialog.objectName().isEmpty() ? title : dialog.objectName();
    name.replace(' ', '-');
    if (dynamic_cast<QFileDialog*>(&dialog) && !g_fileDialogPicture.isEmpty()) {
      const QString picture = g_fileDialogPicture;
      g_fileDialogPicture.clear();
      return PictureAndAnswer(dialog, picture, [] { return int(QDialog::Accepted); });
    }
    if (auto* files = dynamic_cast<QFileDialog*>(&dialog); files && !g_getPath.isEmpty()) {
      files->selectFile(g_getPath);
      g_getPath.clear();
      return static_cast<int>(QDialog::Accepted);
    }
    return PictureAndAnswer(dialog, name.toLower(), [] { return int(QDialog::Rejected); });
  });

  frame.Actions().appAbout->trigger();
  frame.Actions().transferMidi->trigger();
  ui.ShowMessage("Set FZ-1 to MIDI DUMP [ SAVE EXEC ]. press ENTER,YES on FZ");
  ui.AskYesNo("Replace the existing file?");
  // The question a Send asks about an audio file that would not play as it sounds.
  ui.AskYesNo(
      "Convert \"piano.wav\" (44100 Hz, stereo, 24-bit) to a 36000 Hz mono voice for the FZ-1?");
  // A message with the line that says what to do under it.
  g_messageNames << QStringLiteral("message-with-note");
  ui.Show(UserMessage(MessageKind::kFileProblem, "File error",
                      "\"/home/user/samples/missing/piano.fzv\": No such file or directory"));
  // The Send prompt with the time the Send takes under it, and the question that confirms a Send
  // of hours first.
  g_messageNames << QStringLiteral("send-prompt-with-time") << QStringLiteral("send-long-question");
  ui.Show(UserMessage(MessageKind::kSendPrompt,
                      "Set FZ-1 to DATA DUMP, SELECT DEVICE, MIDI DUMP, [ REMOTE MODE ]",
                      SendTimeLine(74)));
  ui.AskYesNo(LongSendQuestion("ten minutes.wav", 42189, 42188));
  std::string path;
  ui.ChooseFile(FileDialogKind::kSave, path);
  // The open form, with its "Audio files" filter.
  ui.ChooseFile(FileDialogKind::kOpen, path);

  {
    auto progress = ui.CreateProgressWindow();
    progress->SetRange(9);
    progress->Show();
    progress->SetPos(4);
    Settle(300);
    Save(static_cast<QtProgressWindow*>(progress.get())->Window().grab(), "dump-progress");
    SaveScreen("dump-progress-screen");
  }

  // A Get of a voice from the simulated sampler at the wire rate: the progress window in the
  // middle of it, then the view of what arrived.
  {
    QTemporaryDir dir;
    GuiSimulator simulator(SimulatorOptions{true});
    simulator.SetDumpToSend(MakeVoiceDump(12, 220.0));
    theApp.SetSimulator(&simulator);
    g_getPath = dir.filePath(QStringLiteral("piano.fzv"));
    bool taken = false;
    QTimer during;
    during.setInterval(20);
    QObject::connect(&during, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* window = dynamic_cast<DumpProgressWindow*>(top);
        if (taken || !window || !window->isVisible() || window->Bar()->value() < 5)
          continue;
        taken = true;
        Save(window->grab(), "dump-progress-running");
        SaveScreen("dump-progress-running-screen");
      }
    });
    during.start();
    frame.Actions().transferGet->trigger();
    theApp.WaitForTransfer();
    during.stop();
    Settle(300);
    Save(frame.grab(), "view-after-get");
    SaveScreen("view-after-get-screen");
    theApp.SetSimulator(nullptr);
  }

  // The Transfer menu with "Receive Into Library...", and the archive at the wire rate: the one
  // progress window in the middle of a dump and while it waits for the next (the status bar
  // says so), Cancel, the summary, and the view of the last dump received.
  {
    QMenu* transfer = nullptr;
    for (QAction* menu : frame.menuBar()->actions())
      if (menu->text() == QStringLiteral("&Transfer"))
        transfer = menu->menu();
    if (transfer) {
      transfer->popup(frame.mapToGlobal(frame.menuBar()->geometry().bottomLeft()));
      Settle(300);
      SaveScreen("transfer-menu-screen");
      transfer->hide();
    }
    QTemporaryDir dir;
    GuiSimulator simulator(SimulatorOptions{true});
    simulator.SetDumpToSend(MakeVoiceDump(4, 330.0));
    theApp.SetSimulator(&simulator);
    g_getPath = dir.path();
    g_messageNames << QStringLiteral("archive-prompt") << QStringLiteral("archive-summary");
    bool running = false, cancelled = false;
    QTimer during;
    during.setInterval(20);
    QObject::connect(&during, &QTimer::timeout, [&] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* window = dynamic_cast<DumpProgressWindow*>(top);
        if (cancelled || !window || !window->isVisible())
          continue;
        if (!running && window->Bar()->value() >= 2) {
          running = true;
          SaveScreen("archive-running-screen");
        }
        const bool waiting =
            frame.StatusText() == QStringLiteral("waiting for the next dump (Cancel to stop)");
        if (running && waiting && QDir(dir.path()).entryList(QDir::Files).size() == 4) {
          // Set first: the settling lets this timer run again.
          cancelled = true;
          Settle(300);
          SaveScreen("archive-waiting-screen");
          window->CancelButton()->click();
        }
      }
    });
    during.start();
    frame.Actions().transferArchive->trigger();
    theApp.WaitForTransfer();
    during.stop();
    Settle(300);
    Save(frame.grab(), "view-after-archive");
    SaveScreen("view-after-archive-screen");
    theApp.SetSimulator(nullptr);
  }

  // A Get into a WAV file; a WAV file at a rate the sampler does not play opened with Open (the
  // status bar names it); the next Send, its open dialog starting at that file; the audio
  // question; the file sent as it is, and what the view then says of its pitch; the file made a
  // voice and sent, and the view of that voice.
  {
    QTemporaryDir dir;
    GuiSimulator simulator;
    theApp.SetSimulator(&simulator);
    g_getPath = dir.filePath(QStringLiteral("piano.wav"));
    frame.Actions().transferGet->trigger();
    theApp.WaitForTransfer();
    Settle(300);
    Save(frame.grab(), "view-after-get-wav");
    const QString harp = dir.filePath(QStringLiteral("Harp.wav"));
    const QString stereo = dir.filePath(QStringLiteral("Duet.wav"));
    const std::string sox =
        "sox -r 22050 -n -r 22050 -c 1 -b 16 '" + harp.toStdString() +
        "' synth 0.5 sine 440 gain -3 && sox -r 44100 -n -r 44100 -c 2 -b 24 '" +
        stereo.toStdString() + "' synth 2.5 sine 440 gain -3";
    if (std::system(sox.c_str()) != 0)
      std::printf("could not make the WAV files with sox\n");
    g_getPath = harp;
    frame.Actions().fileOpen->trigger();
    Settle(300);
    Save(frame.grab(), "view-opened-file");
    SaveScreen("view-opened-file-screen");
    g_fileDialogPicture = QStringLiteral("send-open-dialog-with-opened-file");
    g_audioAnswer = QMessageBox::No;
    frame.Actions().transferSend->trigger();
    theApp.WaitForTransfer();
    Settle(300);
    Save(frame.grab(), "view-after-send-as-it-is");
    SaveScreen("view-after-send-as-it-is-screen");
    // A stereo file: the channel too. Cancelled: nothing is sent.
    g_getPath = stereo;
    g_audioAnswer = QMessageBox::Cancel;
    frame.Actions().transferSend->trigger();
    theApp.WaitForTransfer();
    g_audioAnswer = QMessageBox::Yes;
    // Made a 36000 Hz voice: the view shows the voice that was sent.
    g_getPath = harp;
    frame.Actions().transferSend->trigger();
    theApp.WaitForTransfer();
    Settle(300);
    Save(frame.grab(), "view-after-send-made-voice");
    theApp.SetSimulator(nullptr);
  }

  // Playing: a voice that dies away, opened and played on a device of the tool's own; the
  // playhead part-way, the status bar saying what plays; the Audio Output dialog.
  {
    QTemporaryDir dir;
    SimDump voice = MakeVoiceDump(211, 220.0, 36000);
    for (size_t n = 0; n < 211u * 512; ++n) {
      uint8_t* at = voice.blocks[1 + n / 512].bytes.data() + 2 * (n % 512);
      const double level = std::exp(-double(n) / 30000.0);
      StoreU16(at, static_cast<uint16_t>(static_cast<int16_t>(
                       std::lround(static_cast<int16_t>(LoadU16(at)) * level * 1.9))));
    }
    const QString path = dir.filePath(QStringLiteral("Bell.fzv"));
    SaveDumpFile(path.toStdString(), voice);
    auto device = std::make_shared<ClockedAudioOutput::Shared>();
    theApp.SetPlayback(
        MakePlaybackEngine(std::make_unique<ClockedAudioOutput>(device), DefaultSteadyClock()));
    g_getPath = path;
    frame.Actions().fileOpen->trigger();
    Settle(300);
    frame.Actions().viewPlay->trigger();
    Settle(1100);
    Save(frame.grab(), "view-playing");
    SaveScreen("view-playing-screen");
    frame.Actions().viewStop->trigger();
    Settle(200);
    Save(frame.grab(), "view-stopped");
    frame.Actions().transferAudio->trigger();
    theApp.SetPlayback(nullptr);
  }

  frame.ToolBar()->hide();
  Settle(200);
  Save(frame.grab(), "main-window-no-toolbar");

  // A first run with one device of each kind and nothing stored: the dialog shows them chosen.
  g_midiInNames = {"FZ-1 Simulator"};
  g_midiOutNames = {"FZ-1 Simulator"};
  g_nMidiInDev = 1;
  g_nMidiOutDev = 1;
  UseLoneDevices(&profile);
  g_firstRun = true;
  frame.Actions().transferMidi->trigger();
  g_firstRun = false;

  SetModalDialogRunner({});
  theApp.ExitInstance();
  return 0;
}
