; The Windows installer of tamblo: the program into Program Files, a Start-menu folder with a
; console that runs it, the GUI and the uninstaller, the dump files opened by the GUI, and the
; entry in Apps & features. makensis is given VERSION, EXE (the path of tamblo.exe), GUI_EXE (of
; tamblo-gui.exe), README (the Windows README, CRLF), ICON (the program's icon) and OUTFILE;
; /S installs without asking.
Unicode true
Target amd64-unicode
!include "x64.nsh"
!include "FileFunc.nsh"

Name "tamblo ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\tamblo"
RequestExecutionLevel admin
ShowInstDetails show
Icon "${ICON}"
UninstallIcon "${ICON}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\tamblo"
; The dump files' type, as the GUI's document string names it.
!define PROG_ID "Tamblo.Document"
!define CLASSES "Software\Classes"
; Where an extension keeps the default it had before tamblo took it, for the uninstaller.
!define PREVIOUS_VALUE "tamblo.previous"

; Another program may own the extension already: its default is kept beside ours and given back
; on uninstalling, and nothing else under the extension is touched. A second install over the
; first keeps the first one's record.
!macro Associate EXT
  ReadRegStr $0 HKLM "${CLASSES}\${EXT}" ""
  StrCmp $0 "${PROG_ID}" +2 0
  WriteRegStr HKLM "${CLASSES}\${EXT}" "${PREVIOUS_VALUE}" $0
  WriteRegStr HKLM "${CLASSES}\${EXT}" "" "${PROG_ID}"
  WriteRegStr HKLM "${CLASSES}\${EXT}\OpenWithProgids" "${PROG_ID}" ""
!macroend

; Only tamblo's own values go: the default when it is still ours (the one from before in its
; place), the record of that one and the "open with" entry. A key left empty goes with them.
!macro Dissociate EXT
  ReadRegStr $0 HKLM "${CLASSES}\${EXT}" ""
  ReadRegStr $1 HKLM "${CLASSES}\${EXT}" "${PREVIOUS_VALUE}"
  StrCmp $0 "${PROG_ID}" 0 +5
  StrCmp $1 "" 0 +3
  DeleteRegValue HKLM "${CLASSES}\${EXT}" ""
  Goto +2
  WriteRegStr HKLM "${CLASSES}\${EXT}" "" $1
  DeleteRegValue HKLM "${CLASSES}\${EXT}" "${PREVIOUS_VALUE}"
  DeleteRegValue HKLM "${CLASSES}\${EXT}\OpenWithProgids" "${PROG_ID}"
  Push "${CLASSES}\${EXT}\OpenWithProgids"
  Call un.DeleteKeyIfEmpty
  Push "${CLASSES}\${EXT}"
  Call un.DeleteKeyIfEmpty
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

; Removes the HKLM key named on the stack when it holds neither a value nor a key.
Function un.DeleteKeyIfEmpty
  Exch $2
  Push $3
  EnumRegValue $3 HKLM $2 0
  StrCmp $3 "" 0 done
  ; The default value is not listed by name: it is read.
  ClearErrors
  ReadRegStr $3 HKLM $2 ""
  IfErrors 0 done
  EnumRegKey $3 HKLM $2 0
  StrCmp $3 "" 0 done
  DeleteRegKey HKLM $2
done:
  Pop $3
  Pop $2
FunctionEnd

Section "tamblo"
  SetOutPath "$INSTDIR"
  File "/oname=tamblo.exe" "${EXE}"
  File "/oname=tamblo-gui.exe" "${GUI_EXE}"
  File "/oname=README.txt" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; A console program: the shortcut opens a command prompt in the user's folder with tamblo's
  ; help shown, from where the user types the commands. The program's folder is put on that
  ; prompt's PATH alone, so that `tamblo` runs there and nothing of the system's PATH changes.
  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\tamblo"
  CreateShortcut "$SMPROGRAMS\tamblo\tamblo.lnk" "$SYSDIR\cmd.exe" \
    '/k set "PATH=$INSTDIR;%PATH%" && cd /d "%USERPROFILE%" && tamblo --help' \
    "$INSTDIR\tamblo.exe"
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
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tamblo-gui.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The tamblo developers"
  ; In KB, as Apps & features shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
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
