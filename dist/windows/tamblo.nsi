; The Windows installer of tamblo: the program into Program Files, a Start-menu folder with a
; console that runs it and the uninstaller, and the entry in Apps & features. makensis is given
; VERSION, EXE (the path of tamblo.exe), README and OUTFILE; /S installs without asking.
Unicode true
Target amd64-unicode
!include "x64.nsh"

Name "tamblo ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\tamblo"
RequestExecutionLevel admin
ShowInstDetails show

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\tamblo"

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
  File "/oname=README.txt" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; A console program: the shortcut opens a command prompt in the user's folder with tamblo's
  ; help shown, from where the user types the commands.
  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\tamblo"
  CreateShortcut "$SMPROGRAMS\tamblo\tamblo.lnk" "$SYSDIR\cmd.exe" \
    '/k cd /d "%USERPROFILE%" && "$INSTDIR\tamblo.exe" --help' "$INSTDIR\tamblo.exe"
  CreateShortcut "$SMPROGRAMS\tamblo\Uninstall tamblo.lnk" "$INSTDIR\uninstall.exe"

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
  Delete "$SMPROGRAMS\tamblo\Uninstall tamblo.lnk"
  RMDir "$SMPROGRAMS\tamblo"
  Delete "$INSTDIR\tamblo.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
