; The Windows installer, made by makensis with VERSION, ICON, STAGE (the folder of the zip's
; files) and OUTFILE defined. Per user, without administrator rights: the game goes into
; %LOCALAPPDATA%\Programs\Corvane, its Start-menu entry into the player's own Start menu, its
; entry in "Apps" (with the uninstaller) under HKCU. /S installs and uninstalls silently. Neither
; goes ahead while the game runs.
; A 64-bit installer for the 64-bit game (and for a Wine without its 32-bit half).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
Name "Corvane"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Corvane"
Icon "${ICON}"
UninstallIcon "${ICON}"
BrandingText "Corvane ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvane"
; The game holds a mutex of this name while it runs (src/platform/os/windows/quit_signals.cpp).
!define RUNNING_MUTEX "Dastremoyle.Corvane.Running"

!include FileFunc.nsh

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Corvane"
VIAddVersionKey "FileDescription" "Corvane ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "Dastremoyle"
VIAddVersionKey "LegalCopyright" "MIT licence"

; While the game runs its program cannot be replaced nor removed, and it would write its settings
; again after they were removed: the player is asked to close it first, and silently nothing is
; done (exit code 2). $0 is set to 1 when the player gave up.
!macro WaitForTheGame un
Function ${un}WaitForTheGame
  StrCpy $0 0
  look:
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r1'
    IntPtrCmp $1 0 done
    System::Call 'kernel32::CloseHandle(p r1)'
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Corvane is running. Close it, then choose Retry." /SD IDCANCEL IDRETRY look
    StrCpy $0 1
    SetErrorLevel 2
  done:
FunctionEnd
!macroend
!insertmacro WaitForTheGame ""
!insertmacro WaitForTheGame "un."

Function .onInit
  Call WaitForTheGame
  StrCmp $0 1 0 +2
    Quit
FunctionEnd

; The uninstaller runs from a copy of itself in the temporary folder (~nsuN.tmp\Un.exe), which
; Windows would remove only at a restart, and for an administrator alone. Once it is done, a
; hidden command waits for the copy to end, then deletes it and its folder if that is left empty.
Function un.RemoveOwnCopy
  System::Call 'kernel32::GetModuleFileNameW(p 0, w .r1, i ${NSIS_MAX_STRLEN})'
  StrCmp $1 "$INSTDIR\uninstall.exe" done
  ${un.GetParent} $1 $2
  SetOutPath "$TEMP"  ; the command's working folder, which would keep the copy's folder
  ExecShell "" "$SYSDIR\cmd.exe" '/c for /l %i in (1,1,30) do @(ping -n 2 127.0.0.1 >nul & del "$1" 2>nul & if not exist "$1" (rd "$2" 2>nul & exit))' SW_HIDE
  done:
FunctionEnd

Function un.onInit
  Call un.WaitForTheGame
  StrCmp $0 1 0 +3
    Call un.RemoveOwnCopy
    Quit
FunctionEnd

Function un.onUserAbort
  Call un.RemoveOwnCopy
FunctionEnd

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Corvane"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}\corvane.exe"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\NOTICE.txt"
  File "${STAGE}\README.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Corvane.lnk" "$INSTDIR\corvane.exe" "" "$INSTDIR\corvane.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Corvane"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Dastremoyle"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\corvane.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Corvane.lnk"
  Delete "$INSTDIR\corvane.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\NOTICE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The window as the player left it, which the game keeps in %APPDATA%\corvane.
  Delete "$APPDATA\corvane\window.conf"
  RMDir "$APPDATA\corvane"
  ; The folder of per-user programs, when the game's was the only one in it.
  RMDir "$LOCALAPPDATA\Programs"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  Call un.RemoveOwnCopy
SectionEnd
