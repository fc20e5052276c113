// The user's added-idiom file "追加問題.txt": reading its valid entries, counting them,
// copying the shipped template when the user has none yet, and exporting its lines to the
// sibling screen saver "まるぽこセーバー" as "jukugo.txt".
//
// File layout: 15 header lines that every reader skips, then groups of three lines
// (idiom, meaning, reading). A last group of one or two lines is ignored. Lines end with
// CRLF, a lone CR or a lone LF. The file is in the system code page (Shift-JIS); a file
// that Notepad saved as Unicode or UTF-8 is recognised and read in that encoding instead.
//
// The screen's pool state (used flags, priority) is not kept here: the screen owns it.
#pragma once
#include <string>
#include <vector>

#include "store/idiom_entry.h"

// "追加問題.txt", the name of the user's file and of the shipped template.
extern const char16_t kAddedIdiomFileName[];

// UserDataFolder + "\追加問題.txt".
std::u16string AddedIdiomFilePath(const std::u16string& userDataFolder);
// ExeFolder + "PomuranScrData\追加問題.txt", the shipped template (ExeFolder ends in '\').
std::u16string AddedIdiomTemplatePath(const std::u16string& exeFolder);

// The valid groups of a file's bytes, in file order. A group is valid when its idiom line
// has exactly four UTF-16 units (spaces count) and neither its meaning nor its reading is
// empty, exactly " " or exactly "　". Nothing is trimmed; invalid groups are skipped
// without shifting the groups after them.
std::vector<IdiomEntry> ParseAddedIdioms(const std::string& fileBytes);
// The number of valid groups of a file's bytes (the size ParseAddedIdioms would return).
int CountValidAddedIdioms(const std::string& fileBytes);
// The whole groups of a file's bytes: the valid ones and those skipped by the rules above
// (a last group of one or two lines is no group and counts in neither).
struct AddedIdiomCounts {
  int valid = 0;
  int skipped = 0;
};
AddedIdiomCounts CountAddedIdiomGroups(const std::string& fileBytes);

// Reads UserDataFolder + "\追加問題.txt". A missing or unreadable file gives no entries
// and no message.
std::vector<IdiomEntry> LoadAddedIdioms(const std::u16string& userDataFolder);
// Reads the file anew and counts its valid groups; 0 when it is missing.
int CountAddedIdioms(const std::u16string& userDataFolder);
// Reads the file anew and counts its valid and skipped groups; none when it is missing.
AddedIdiomCounts CountAddedIdiomFile(const std::u16string& userDataFolder);

// Before Notepad is started on the user's file: when the file does not exist, creates
// UserDataFolder (with every missing parent) and copies the shipped template there,
// never overwriting. Failures are silent. True when the user's file exists afterwards.
bool EnsureAddedIdiomFile(const std::u16string& userDataFolder, const std::u16string& exeFolder);

// True when the sibling screen saver is installed beside this one: ExeFolder +
// "まるぽこセーバー.scr" is a file and ExeFolder + "MarupokoData" is a folder.
bool MarupokoInstalled(const std::u16string& exeFolder);
// Whether the settings dialog offers the export when it closes: the export box is ticked,
// the user's file has valid entries and the sibling is installed (tested in that order).
bool MarupokoExportOffered(bool marupokoTicked, const std::u16string& userDataFolder,
                           const std::u16string& exeFolder);

// The bytes of "jukugo.txt" made from the bytes of "追加問題.txt": every line from line 16
// on, unchanged and untested (invalid and incomplete groups included), each followed by
// CRLF. A file in Unicode or UTF-8 is converted to the system code page.
std::string MakeMarupokoExport(const std::string& fileBytes);
// Writes MakeMarupokoExport of the user's file to ExeFolder + "MarupokoData\jukugo.txt",
// replacing any earlier file as a whole. False (and nothing written) when the user's file
// cannot be read; false when the write fails.
bool ExportToMarupoko(const std::u16string& userDataFolder, const std::u16string& exeFolder);
