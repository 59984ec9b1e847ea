; The Windows installer: a 64-bit NSIS installer of the VST3 plug-in (for every user), the VST2
; plug-in (a component the user can leave out, into a folder of the user's choice), the
; Standalone, the render tool, the manual and the factory presets. The uninstaller removes
; exactly what was installed and never anything in a user's own preset folder.
;
;
; Options of a silent install (/S): /NOVST2 leaves the VST2 plug-in out, /VST2DIR=FOLDER puts it
; into FOLDER (default: %ProgramFiles%\VSTPlugins), /D=FOLDER is the program folder as usual.
;
; makensis -DVERSION=… -DARTEFACTS=… -DRENDER_TOOL=… -DMANUAL=… -DPRESETS=… -DLICENCE=…
;          -DOUTFILE=… installer.nsi      (scripts/build-windows.sh runs it)

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"

!define PRODUCT "Vantiro QM5217"
!define COMPANY "Dravon"
!define BINARY "VantiroQM5217"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${BINARY}"
!define SETTINGS_KEY "Software\${COMPANY}\${BINARY}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${COMPANY}\${PRODUCT}"
BrandingText "${COMPANY} ${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${BINARY}"
VIAddVersionKey "CompanyName" "${COMPANY}"
VIAddVersionKey "FileDescription" "${PRODUCT} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "2026 ${COMPANY}, GPL-3.0-or-later"

Var Vst2Folder

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY

; The VST2 folder, asked only when the VST2 plug-in is to be installed.
!define MUI_PAGE_HEADER_TEXT "VST2 plug-in folder"
!define MUI_PAGE_HEADER_SUBTEXT "Choose the folder your host scans for VST2 plug-ins."
!define MUI_DIRECTORYPAGE_TEXT_TOP "The VST2 plug-in ${BINARY}.dll is installed into this folder."
!define MUI_DIRECTORYPAGE_VARIABLE $Vst2Folder
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipVst2FolderWithoutVst2
!insertmacro MUI_PAGE_DIRECTORY

!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

;--------------------------------------------------------------------------------------------------
Section "Standalone, render tool, manual and factory presets" SectionCore
    SectionIn RO
    SetOutPath "$INSTDIR"
    File "/oname=${BINARY}.exe" "${ARTEFACTS}\Standalone\${BINARY}.exe"
    File "${RENDER_TOOL}"
    File "/oname=${PRODUCT} Manual.pdf" "${MANUAL}"
    SetOutPath "$INSTDIR\presets"
    File /r "${PRESETS}\*.dqmp"

    SetOutPath "$INSTDIR"
    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\${BINARY}.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} Manual.lnk" "$INSTDIR\${PRODUCT} Manual.pdf"

    WriteUninstaller "$INSTDIR\Uninstall.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${BINARY}.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "VST3 plug-in" SectionVst3
    SectionIn RO
    SetOutPath "$COMMONFILES64\VST3\${BINARY}.vst3"
    File /r "${ARTEFACTS}\VST3\${BINARY}.vst3\*"
SectionEnd

Section "VST2 plug-in" SectionVst2
    SetOutPath "$Vst2Folder"
    File "${ARTEFACTS}\VST\${BINARY}.dll"
    ; The uninstaller finds it where the user put it.
    WriteRegStr HKLM "${SETTINGS_KEY}" "Vst2Folder" "$Vst2Folder"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionCore} "The Standalone application, vantiro-render, the user manual and the factory presets (copied into your preset folder the first time the plug-in's window opens)."
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionVst3} "The VST3 plug-in, where every host looks for it."
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionVst2} "The VST2 plug-in, for hosts without VST3."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
    SetRegView 64
    ; For every user of the machine: the shortcuts go to the common Start menu.
    SetShellVarContext all
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "${PRODUCT} needs 64-bit Windows." /SD IDOK
        Abort
    ${EndIf}
    StrCpy $Vst2Folder "$PROGRAMFILES64\VSTPlugins"

    ${GetParameters} $R0
    ClearErrors
    ${GetOptions} $R0 "/VST2DIR=" $R1
    ${IfNot} ${Errors}
    ${AndIf} $R1 != ""
        StrCpy $Vst2Folder $R1
    ${EndIf}
    ClearErrors
    ${GetOptions} $R0 "/NOVST2" $R1
    ${IfNot} ${Errors}
        !insertmacro UnselectSection ${SectionVst2}
    ${EndIf}
FunctionEnd

Function SkipVst2FolderWithoutVst2
    ${IfNot} ${SectionIsSelected} ${SectionVst2}
        Abort
    ${EndIf}
FunctionEnd

;--------------------------------------------------------------------------------------------------
; Only what the installer put there: every file by name, each folder only once it is empty.
Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "Uninstall"

    Delete "$INSTDIR\${BINARY}.exe"
    Delete "$INSTDIR\vantiro-render.exe"
    Delete "$INSTDIR\${PRODUCT} Manual.pdf"
    !include "${PRESET_LIST}"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    RMDir "$PROGRAMFILES64\${COMPANY}"

    RMDir /r "$COMMONFILES64\VST3\${BINARY}.vst3"

    ReadRegStr $0 HKLM "${SETTINGS_KEY}" "Vst2Folder"
    ${If} $0 != ""
        Delete "$0\${BINARY}.dll"
        RMDir "$0"
    ${EndIf}

    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT} Manual.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"

    DeleteRegKey HKLM "${SETTINGS_KEY}"
    DeleteRegKey /ifempty HKLM "Software\${COMPANY}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
