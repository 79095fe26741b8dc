// The shell's windows: the texts a language pack can replace, by control, and the popup menu
// with its commands.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/language_pack.h"
#include "shell/preferences.h"

namespace appgen {

// The Preferences dialog's controls by id.
inline constexpr int PreferencesDownloadViaList = 401;
inline constexpr int PreferencesComPortEdit = 301;
inline constexpr int PreferencesBaudList = 402;
inline constexpr int PreferencesAutoPreloadCheck = 101;
inline constexpr int PreferencesAlwaysOnTopCheck = 102;
inline constexpr int PreferencesLanguageList = 403;
inline constexpr int PreferencesDownloadViaLabel = 901;
inline constexpr int PreferencesComPortLabel = 902;
inline constexpr int PreferencesBaudLabel = 903;
inline constexpr int PreferencesLanguageLabel = 904;
inline constexpr int PortsLabelControl = 905;
inline constexpr int RefreshButtonControl = 203;
inline constexpr std::array<PackLabel, 11> PreferencesDialogLabels{{
    {CaptionControl, 11, "VOZ4o1 WLAN Preferences"},
    {PreferencesDownloadViaLabel, 12, "&Download via :"},
    {PreferencesComPortLabel, 13, "&COM port (1 ~ 255) :"},
    {PreferencesBaudLabel, 14, "&Baud rate :"},
    {PreferencesAutoPreloadCheck, 15, "&Auto-preload the last editing file."},
    {PreferencesAlwaysOnTopCheck, 16, "Always &on top."},
    {PreferencesLanguageLabel, 17, "&Language :"},
    {PortsLabelControl, 2011, "Serial &ports:"},
    {RefreshButtonControl, 2012, "&Refresh"},
    {OkButton, 809, "OK"},
    {CancelButton, 810, "Cancel"},
}};

// The Preferences dialog's list of serial ports: its column headings, 1 to 5, and the
// description of a port that is mapped but not present.
inline constexpr int NotPresentText = 6;
inline constexpr std::array<PackLabel, 6> PortListLabels{{
    {1, 2013, "COM"},
    {2, 2014, "Device"},
    {3, 2015, "Description"},
    {4, 2016, "Manufacturer"},
    {5, 2017, "Serial number"},
    {NotPresentText, 2018, "(not present)"},
}};

// The About box: its caption and OK, and the keyboard help's first and last lines (the key
// names between them are the keys' own).
inline constexpr std::string_view AboutTitle = "The WLAN Series Application Generator";
inline constexpr int AboutKeyboardText = 3;
inline constexpr int AboutShortcutsText = 4;
inline constexpr std::array<PackLabel, 4> AboutBoxLabels{{
    {CaptionControl, 2061, AboutTitle},
    {OkButton, 809, "OK"},
    {AboutKeyboardText, 2062, "The keyboard works the terminal:"},
    {AboutShortcutsText, 2063, "Ctrl+N, O, S, E: New, Open, Save, Edit; Ctrl+Shift+S: Save As"},
}};
inline constexpr std::string_view AboutLine = "K451 WLAN Application Generator (Ver 1.32)";

// The question asked before unsaved work is replaced takes the application title as caption.
inline constexpr std::array<PackLabel, 1> ShellLabels{
    {{CaptionControl, 1, "Orvane's K4Y1 RF Application Generator"}}};

// Texts of appgen's own that are no control's: the design check's message box.
inline constexpr int CheckCaptionText = 1;
inline constexpr int NoFindingsText = 2;
inline constexpr int DownloadAnywayText = 3;
inline constexpr std::array<PackLabel, 3> CheckDesignLabels{{
    {CheckCaptionText, 2002, "Check Design"},
    {NoFindingsText, 2003, "The design check found nothing to report."},
    {DownloadAnywayText, 2004, "Download anyway?"},
}};

// The try-it page's texts: its message boxes and the file dialog's filter.
inline constexpr int WebPageCaptionText = 1;
inline constexpr int WebPageMissingText = 2;
inline constexpr int WebPageNotWrittenText = 3;
inline constexpr int WebPageFilterText = 4;
inline constexpr std::array<PackLabel, 4> WebPageLabels{{
    {WebPageCaptionText, 2041, "Save as Web Page"},
    {WebPageMissingText, 2042, "The web page cannot be made:"},
    {WebPageNotWrittenText, 2043, "The web page could not be written:"},
    {WebPageFilterText, 2044, "Web Pages (*.html)"},
}};

// The note after Open (or a recent file, the auto-preload, a file named at start-up) read a
// file of the current format that is shorter than a template: %1 the file, %2 its size and
// %3 a template's size.
inline constexpr int ShortFileCaptionText = 1;
inline constexpr int ShortFileText = 2;
inline constexpr std::array<PackLabel, 2> ShortFileLabels{{
    {ShortFileCaptionText, 2030, "Short file"},
    {ShortFileText, 2031,
     "%1 is %2 bytes, shorter than a template (%3); the rest is the defaults."},
}};

// The question before Save writes over a file that another program changed since it was
// opened or saved here: %1 the file.
inline constexpr int ChangedFileCaptionText = 1;
inline constexpr int ChangedFileText = 2;
inline constexpr std::array<PackLabel, 2> ChangedFileLabels{{
    {ChangedFileCaptionText, 2032, "File changed"},
    {ChangedFileText, 2033,
     "Another program has changed %1 since it was opened or saved here. Overwrite it?"},
}};

// The hint of the first start, shown once and told to a screen reader: how to open the menu.
inline constexpr int FirstStartHintText = 1;
inline constexpr std::array<PackLabel, 1> FirstStartLabels{{
    {FirstStartHintText, 2065, "The menu: right-click the terminal, or press F4 or its power key."},
}};

// The question before New, Open or Exit drops unsaved changes to a named file: %1 its name
// (a template without a file keeps the string table's "Save current program?").
inline constexpr int SaveChangesText = 1;
inline constexpr std::array<PackLabel, 1> SaveChangesLabels{{
    {SaveChangesText, 2060, "Save the changes to %1?"},
}};

// `pattern` with %1, %2 ... replaced by the values in order; any other % stays as it is.
[[nodiscard]] std::string fillPlaceholders(std::string_view pattern,
                                           std::span<const std::string> values);

// The commands of the popup menu and the shortcuts, by id.
enum Command : int {
    CmdNew = 1010,
    CmdOpen = 1020,
    CmdSave = 1030,
    CmdSaveAs = 1040,
    CmdEdit = 2000,
    CmdUndoEdit = 2010,
    CmdPreferences = 2100,
    CmdCheck = 3010,
    CmdDownload = 3020,
    CmdSaveWebPage = 3030,
    CmdRecentFirst = 3300, // 3300 + k opens recent file k (0 the most recent)
    CmdRecentLast = 3309,
    CmdAbout = 9030,
    CmdExit = 1090,
};

// Popup-menu items by command, with the pack id that relabels each.
inline constexpr std::array<PackLabel, 12> PopupMenuLabels{{
    {CmdNew, 981, "&New\tCtrl+N"},
    {CmdOpen, 982, "&Open...\tCtrl+O"},
    {CmdSave, 983, "&Save\tCtrl+S"},
    {CmdSaveAs, 984, "Save &As...\tCtrl+Shift+S"},
    {CmdEdit, 985, "&Edit\tCtrl+E"},
    {CmdUndoEdit, 2084, "&Undo Edit"},
    {CmdPreferences, 986, "&Preferences..."},
    {CmdDownload, 987, "&Download Application"},
    {CmdCheck, 2001, "Chec&k Design..."},
    {CmdSaveWebPage, 2040, "Save as &Web Page..."},
    {CmdAbout, 988, "About..."},
    {CmdExit, 989, "E&xit\tAlt+F4"},
}};

struct MenuItem {
    int command = 0; // 0 for a separator
    std::string text;
};

// The popup menu as it is built: the nine commands (relabelled by an active pack), the
// design check and the web page, the separators, and the recent files inserted before About
// followed by a separator; Undo Edit after Edit while the last sheet's changes can be taken
// back (`undoEdit`).
[[nodiscard]] std::vector<MenuItem>
popupMenuItems(const Preferences& prefs, const LanguageState& language, bool undoEdit = false);

} // namespace appgen
