; The Windows installer of tamblo: the program into Program Files, a Start-menu folder with a
; console that runs it, the GUI and the uninstaller, the dump files opened by the GUI, and the
; entry in Apps & features. makensis is given VERSION, EXE (the path of tamblo.exe), GUI_EXE (of
; tamblo-gui.exe), README and OUTFILE; /S installs without asking.
Unicode true
Target amd64-unicode
!include "x64.nsh"

Name "tamblo ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\tamblo"
RequestExecutionLevel admin
ShowInstDetails show

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\tamblo"
; The dump files' type, as the GUI's document string names it.
!define PROG_ID "Tamblo.Document"
!define CLASSES "Software\Classes"

!macro Associate EXT
  WriteRegStr HKLM "${CLASSES}\${EXT}" "" "${PROG_ID}"
!macroend
; Only an extension still ours is let go.
!macro Dissociate EXT
  ReadRegStr $0 HKLM "${CLASSES}\${EXT}" ""
  StrCmp $0 "${PROG_ID}" 0 +2
  DeleteRegKey HKLM "${CLASSES}\${EXT}"
!macroend

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "tamblo"
  SetOutPath "$INSTDIR"
  File "/oname=tamblo.exe" "${EXE}"
  File "/oname=tamblo-gui.exe" "${GUI_EXE}"
  File "/oname=README.txt" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; A console program: the shortcut opens a command prompt in the user's folder with tamblo's
  ; help shown, from where the user types the commands.
  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\tamblo"
  CreateShortcut "$SMPROGRAMS\tamblo\tamblo.lnk" "$SYSDIR\cmd.exe" \
    '/k cd /d "%USERPROFILE%" && "$INSTDIR\tamblo.exe" --help' "$INSTDIR\tamblo.exe"
  CreateShortcut "$SMPROGRAMS\tamblo\tamblo GUI.lnk" "$INSTDIR\tamblo-gui.exe"
  CreateShortcut "$SMPROGRAMS\tamblo\Uninstall tamblo.lnk" "$INSTDIR\uninstall.exe"

  ; A dump file opened from Explorer is shown by the GUI.
  WriteRegStr HKLM "${CLASSES}\${PROG_ID}" "" "Tamblo Document"
  WriteRegStr HKLM "${CLASSES}\${PROG_ID}\DefaultIcon" "" '"$INSTDIR\tamblo-gui.exe",0'
  WriteRegStr HKLM "${CLASSES}\${PROG_ID}\shell\open\command" "" \
    '"$INSTDIR\tamblo-gui.exe" -- "%1"'
  !insertmacro Associate ".fzf"
  !insertmacro Associate ".fzv"
  !insertmacro Associate ".fzb"
  !insertmacro Associate ".fze"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "tamblo"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\tamblo\tamblo.lnk"
  Delete "$SMPROGRAMS\tamblo\tamblo GUI.lnk"
  Delete "$SMPROGRAMS\tamblo\Uninstall tamblo.lnk"
  RMDir "$SMPROGRAMS\tamblo"
  Delete "$INSTDIR\tamblo.exe"
  Delete "$INSTDIR\tamblo-gui.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  !insertmacro Dissociate ".fzf"
  !insertmacro Dissociate ".fzv"
  !insertmacro Dissociate ".fzb"
  !insertmacro Dissociate ".fze"
  DeleteRegKey HKLM "${CLASSES}\${PROG_ID}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
