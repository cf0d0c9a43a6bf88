// The command and resource identifiers of the GUI: every menu item, toolbar button and key
// carries one of these, and the command routing looks its handler up by it.
#pragma once

// The main window's resources (menu, toolbar, keys, icon, document string) share this id.
constexpr int IDR_MAINFRAME = 128;
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_MIDI_DRIVERS = 130;
constexpr int IDD_DUMP_PROGRESS = 132;

// The program's own commands.
constexpr int ID_TRANSFER_SEND = 32775;
constexpr int ID_TRANSFER_GET = 32776;
constexpr int ID_TRANSFER_MIDI = 32777;

// The framework's standard commands that the menu and the keys use.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;

// Strings of the framework's own.
constexpr int AFX_IDS_APP_TITLE = 57344;
constexpr int AFX_IDS_IDLEMESSAGE = 57345;
