// The "MIDI Drivers" dialog and the command that runs it: the sorted lists, their preselection,
// OK and Cancel, and the 25-character limit.
#include <QComboBox>
#include <QPushButton>

#include "app/midi_settings_dlg.h"
#include "tests/app/gui_fixture.h"

namespace {

// Rows come back in the order shown, so comparing the result with an expected list also checks the
// sorting.
std::vector<std::string> Entries(const QComboBox& combo) {
  std::vector<std::string> entries;
  for (int i = 0; i < combo.count(); ++i)
    entries.push_back(combo.itemText(i).toStdString());
  return entries;
}

// Qt gives index -1 when nothing is selected, and "(none)" keeps that apart from a row whose text
// is empty.
std::string Chosen(const QComboBox& combo) {
  return combo.currentIndex() < 0 ? "(none)" : combo.currentText().toStdString();
}

// findText matches the whole text with case and returns the first match, so of two equal rows the
// upper one is picked. The ASSERT leaves only this helper: when the text is missing, the selection
// stays as it was and the calling test carries on, already marked as failed.
void Choose(QComboBox& combo, const std::string& text) {
  const int index = combo.findText(QString::fromStdString(text));
  ASSERT_GE(index, 0) << text;
  combo.setCurrentIndex(index);
}

class MidiSettingsTest : public GuiFixture {
 protected:
  // The indices count positions in these lists as given here, not rows of the sorted combo boxes.
  // Call it before a dialog is built or RunCommand is called, so that the dialog finds these
  // devices.
  void SetDevices(std::vector<std::string> in, int16_t inDev, std::vector<std::string> out,
                  int16_t outDev) {
    g_midiInNames = std::move(in);
    g_midiOutNames = std::move(out);
    g_nMidiInDev = inDev;
    g_nMidiOutDev = outDev;
  }
  // Runs the MIDI Settings command; `answer` works the dialog as a user would.
  void RunCommand(std::function<void(CMidiSettingsDlg&)> answer) {
    CMainFrame& frame = Start();
    // The answer runs while the command waits for its dialog, and the result handed back is
    // whatever the clicks left in the dialog. An answer therefore has to click OK or Cancel
    // itself. The cast to a reference throws if some other dialog comes up.
    script.Then([answer](QDialog& dialog) {
      auto& settings = dynamic_cast<CMidiSettingsDlg&>(dialog);
      answer(settings);
      return dialog.result();
    });
    frame.Actions().transferMidi->trigger();
    // An answer left over means that the dialog never opened, and then the checks inside the
    // answer would have been skipped without a sound.
    EXPECT_EQ(script.AnswersLeft(), 0u);
  }
  // Keeps only the two device entries, such as "TAMBLO/MIDIINDEV=0", so other profile writes do
  // not disturb a comparison.
  std::vector<std::string> IndexWrites() const {
    std::vector<std::string> writes;
    for (const std::string& w : profile.Writes())
      if (w.find("DEV=") != std::string::npos)
        writes.push_back(w);
    return writes;
  }
};

TEST_F(MidiSettingsTest, ListsAreSortedAndShowTheChosenDevices) {
  struct Case {
    const char* name;
    std::vector<std::string> in;
    int16_t inDev;
    std::vector<std::string> out;
    int16_t outDev;
    std::vector<std::string> inEntries, outEntries;
    std::string inChosen, outChosen;
  };
  // In the first case index 2 of the unsorted inputs is "ext in B", which lands in the middle row
  // once sorted. Plain byte order would have put it after "MPU-401", since small letters follow
  // capitals there.
  const Case cases[] = {
      {"sorted without regard to case, chosen by index",
       {"MPU-401", "Ext In A", "ext in B"},
       2,
       {"USB Out", "Ext Out"},
       0,
       {"Ext In A", "ext in B", "MPU-401"},
       {"Ext Out", "USB Out"},
       "ext in B",
       "USB Out"},
      {"no devices",
       {},
       1,
       {},
       1,
       {"No MIDI Driver"},
       {"No MIDI Driver"},
       "No MIDI Driver",
       "No MIDI Driver"},
      {"an index outside its list chooses nothing",
       {"Only In"},
       1,
       {"A", "B"},
       -3,
       {"Only In"},
       {"A", "B"},
       "(none)",
       "(none)"},
      {"names told apart by case keep their own entry",
       {"USB Midi", "USB MIDI"},
       1,
       {"Port", "Port 2"},
       0,
       {"USB Midi", "USB MIDI"},
       {"Port", "Port 2"},
       "USB MIDI",
       "Port"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lists are filled and preselected by the constructor: the dialog is never run here, only
    // built and looked at.
    SetDevices(c.in, c.inDev, c.out, c.outDev);
    CMidiSettingsDlg dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "MIDI Drivers");
    EXPECT_FALSE(dialog.m_comboMidiIn->isEditable());
    EXPECT_FALSE(dialog.m_comboMidiOut->isEditable());
    EXPECT_EQ(Entries(*dialog.m_comboMidiIn), c.inEntries);
    EXPECT_EQ(Entries(*dialog.m_comboMidiOut), c.outEntries);
    EXPECT_EQ(Chosen(*dialog.m_comboMidiIn), c.inChosen);
    EXPECT_EQ(Chosen(*dialog.m_comboMidiOut), c.outChosen);
    EXPECT_TRUE(dialog.OkButton()->isDefault());
  }
}

TEST_F(MidiSettingsTest, OkSetsBothIndicesAndWritesInThenOut) {
  // The starting indices, 2 and 0, are the reverse of the expected 0 and 2, so a value that was
  // merely left alone cannot pass. "MPU-401" sorts last but is device 0, which shows that the row
  // is turned back into a list position.
  SetDevices({"MPU-401", "Ext In A", "Ext In B"}, 2, {"Out 1", "Out 2", "Out 2"}, 0);
  RunCommand([](CMidiSettingsDlg& dialog) {
    Choose(*dialog.m_comboMidiIn, "MPU-401");
    Choose(*dialog.m_comboMidiOut, "Out 2");
    dialog.OkButton()->click();
  });
  EXPECT_EQ(g_nMidiInDev, 0);
  EXPECT_EQ(g_nMidiOutDev, 2);  // of two equal names, the higher index
  EXPECT_EQ(IndexWrites(), (std::vector<std::string>{"TAMBLO/MIDIINDEV=0", "TAMBLO/MIDIOUTDEV=2"}));
}

TEST_F(MidiSettingsTest, OkWithNothingToChooseStillWritesBoth) {
  // SetDevices is not called, so the indices are the ones the fixture and Start leave behind. OK
  // keeps both at 1 and still writes them.
  RunCommand([](CMidiSettingsDlg& dialog) { dialog.OkButton()->click(); });
  EXPECT_EQ(g_nMidiInDev, 1);
  EXPECT_EQ(g_nMidiOutDev, 1);
  EXPECT_EQ(IndexWrites(), (std::vector<std::string>{"TAMBLO/MIDIINDEV=1", "TAMBLO/MIDIOUTDEV=1"}));
}

TEST_F(MidiSettingsTest, CancelAfterChangesWritesNothing) {
  SetDevices({"In A", "In B"}, 0, {"Out A", "Out B"}, 0);
  RunCommand([](CMidiSettingsDlg& dialog) {
    Choose(*dialog.m_comboMidiIn, "In B");
    Choose(*dialog.m_comboMidiOut, "Out B");
    dialog.CancelButton()->click();
  });
  EXPECT_EQ(g_nMidiInDev, 0);
  EXPECT_EQ(g_nMidiOutDev, 0);
  // Looks at every profile write, not just the device entries.
  EXPECT_TRUE(profile.Writes().empty());
}

TEST_F(MidiSettingsTest, NamesOfMoreThan25CharactersAreRefusedAndTheDialogStaysOpen) {
  const std::string name25 = "USB MIDI Interface Port 1";   // 25
  const std::string name26 = "USB MIDI Interface Port 12";  // 26
  const std::string name31 = "USB MIDI Interface Port 1234567";
  ASSERT_EQ(name25.size(), 25u);
  ASSERT_EQ(name26.size(), 26u);
  struct Case {
    std::string in, out;
    bool accepted;
    std::string strIn, strOut;  // what the dialog took before it refused or closed
  };
  // The input is checked first. With 26 characters there, the output string is still empty at the
  // refusal; with "short" there, both have been read. The refused name is kept whole, not cut to
  // 25.
  const Case cases[] = {
      {name25, name25, true, name25, name25},
      {name26, "short", false, name26, ""},  // the output is not even read
      {"short", name26, false, "short", name26},
      {name31, name31, false, name31, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in + " / " + c.out);
    // The second entry gives each list a valid name to fall back on after a refusal.
    SetDevices({c.in, "short"}, 0, {c.out, "short"}, 0);
    // Takes over from the fixture's script, and being new in each round it starts with nothing
    // seen.
    ModalScript warnings;
    CMidiSettingsDlg dialog;
    Choose(*dialog.m_comboMidiIn, c.in);
    Choose(*dialog.m_comboMidiOut, c.out);
    // -1 is neither Accepted nor Rejected, so an Accepted result can only come from the click.
    dialog.setResult(-1);
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    EXPECT_EQ(dialog.m_strMidiIn, c.strIn);
    EXPECT_EQ(dialog.m_strMidiOut, c.strOut);
    if (c.accepted) {
      EXPECT_TRUE(warnings.Seen().empty());
    } else {
      // The warning has a single OK, which the script answers without a queued answer.
      ASSERT_EQ(warnings.Kinds(), std::vector<std::string>{"warning"});
      EXPECT_EQ(warnings.Seen()[0].text, "Please enter no more than 25 characters.");
      // Still open: a shorter choice then goes through.
      Choose(*dialog.m_comboMidiIn, "short");
      Choose(*dialog.m_comboMidiOut, "short");
      dialog.OkButton()->click();
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
  }
}

TEST_F(MidiSettingsTest, RefusedNameStoresNothing) {
  // The long name is at index 0 while 1 is preselected, so storing the refused choice would change
  // the index.
  SetDevices({"USB MIDI Interface Port 12", "In"}, 1, {"Out"}, 0);
  RunCommand([](CMidiSettingsDlg& dialog) {
    Choose(*dialog.m_comboMidiIn, "USB MIDI Interface Port 12");
    dialog.OkButton()->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.CancelButton()->click();
  });
  // A dialog is recorded before its answer runs, so the warning raised by the click inside that
  // answer comes second.
  EXPECT_EQ(script.Kinds(), (std::vector<std::string>{"IDD_MIDI_DRIVERS", "warning"}));
  EXPECT_EQ(g_nMidiInDev, 1);
  EXPECT_TRUE(profile.Writes().empty());
}

}  // namespace
