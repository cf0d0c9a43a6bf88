// The identifiers of the Windows GUI's resources and commands, shared by the resource script and
// the code. The standard commands keep the numbers Windows programs have always given them.
#pragma once

#define IDR_MAINFRAME 128
#define IDD_ABOUTBOX 100
#define IDD_MIDI_DRIVERS 130
#define IDD_DUMP_PROGRESS 132
// The question a Send asks about an audio file that would not play as it sounds.
#define IDD_AUDIO_SEND 134
// The output device that Play and Listen use.
#define IDD_AUDIO_OUTPUT 136
// The Library window's Tag question.
#define IDD_LIBRARY_TAG 138

#define IDC_MIDI_IN 1001
#define IDC_MIDI_OUT 1002
#define IDC_PROGRESS 1002
// The progress window's line under the bar.
#define IDC_PROGRESS_TEXT 1003
// The audio question's parts.
#define IDC_AUDIO_ICON 1010
#define IDC_AUDIO_QUESTION 1011
#define IDC_AUDIO_NOTE 1012
#define IDC_AUDIO_RATE 1013
#define IDC_AUDIO_CHANNEL_LABEL 1014
#define IDC_AUDIO_CHANNEL 1015
#define IDC_AUDIO_LISTEN 1016
// The "Audio Output" dialog's list and the line under it.
#define IDC_AUDIO_OUTPUT 1020
#define IDC_AUDIO_OUTPUT_NOTE 1021
// The view's play button.
#define IDC_VIEW_PLAY 1030
// The Library window's parts.
#define IDC_LIBRARY_SEARCH 1040
#define IDC_LIBRARY_LIST 1041
#define IDC_LIBRARY_WAVEFORM 1042
#define IDC_LIBRARY_STATUS 1043
#define IDC_LIBRARY_OPEN 1044
#define IDC_LIBRARY_SEND 1045
#define IDC_LIBRARY_CONVERT 1046
#define IDC_LIBRARY_REVEAL 1047
#define IDC_LIBRARY_TAG 1048
#define IDC_LIBRARY_TAGS 1049
#define IDC_LIBRARY_PLAY 1050

#define ID_TRANSFER_SEND 32775
#define ID_TRANSFER_GET 32776
#define ID_TRANSFER_MIDI 32777
// "Receive Into Library...": the archive.
#define ID_TRANSFER_ARCHIVE 32778
#define ID_VIEW_PLAY 32779
#define ID_VIEW_STOP 32780
#define ID_TRANSFER_AUDIO 32781
// The timer that moves the playhead while something plays.
#define IDT_PLAYBACK 1
#define ID_VIEW_LIBRARY 32782

#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_CLOSE 57602
#define ID_FILE_SAVE 57603
#define ID_FILE_SAVE_AS 57604
#define ID_EDIT_CLEAR 57632
#define ID_EDIT_CLEAR_ALL 57633
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_FIND 57636
#define ID_EDIT_PASTE 57637
#define ID_EDIT_REPEAT 57640
#define ID_EDIT_REPLACE 57641
#define ID_EDIT_SELECT_ALL 57642
#define ID_EDIT_UNDO 57643
#define ID_EDIT_REDO 57644
#define ID_WINDOW_SPLIT 57653
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681
#define ID_FILE_MRU_FILE1 57616
#define ID_VIEW_TOOLBAR 59392
#define ID_VIEW_STATUS_BAR 59393

#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
// The view between the bars.
#define AFX_IDW_PANE_FIRST 0xE900

#define AFX_IDS_APP_TITLE 57344
#define AFX_IDS_IDLEMESSAGE 57345
#define ID_INDICATOR_EXT 59136
#define ID_INDICATOR_CAPS 59137
#define ID_INDICATOR_NUM 59138
#define ID_INDICATOR_SCRL 59139
#define ID_INDICATOR_OVR 59140
#define ID_INDICATOR_REC 59141

#define IDB_TOOLBAR IDR_MAINFRAME
