#pragma once

#include <QString>

namespace vqruntime {

// The folders the suite reads from and writes to. Every path handed out uses
// "/" and has no trailing separator.
enum class Folder {
    Program,    // the program's own files (HTML pages, help, XMLForms, DSP_Cajon, ...)
    Config,     // the workstation settings file
    Data,       // shared data of the workstation; holds the folder "GQorvix"
    Scripts,    // "pos.js" and the other scripts
    Logs,       // the daily debug logs
    SampleBase, // where the sample data is installed
    Cache,      // reports and other files that can be made again
};

// Paths from settings and from the stored configuration may use "\" as well
// as "/" (they were written on Windows); inside the suite every separator is
// "/". Nothing else about the path changes.
QString normalizePath(const QString& path);

// The one place that maps the suite's folders onto the platform:
//   Program     <install prefix>/share/tolvena when the program runs from an
//               installed bin/ folder, otherwise the program's own folder
//   Config      <user config>/Tolvena       (QStandardPaths::GenericConfigLocation)
//   Data        <user data>/Tolvena         (QStandardPaths::GenericDataLocation)
//   Scripts     the folder on the "#SysPath" line of <Data>/GQorvix/Tolvena.inf
//               (the script server's repository) when there is one,
//               otherwise <Data>/Scripts
//   Logs        <Data>/Logs
//   SampleBase  the user's documents folder (QStandardPaths::DocumentsLocation)
//   Cache       <user cache>/Tolvena        (QStandardPaths::GenericCacheLocation)
// A program or a test may move any of them; tests move them all under one
// temporary folder with setBase() so nothing touches the user's own files.
class Folders
{
public:
    static QString path(Folder folder);

    // Moves one folder; an empty path gives it back its usual place.
    static void setPath(Folder folder, const QString& path);
    // Puts every folder under `base` (base/program, base/config, base/data,
    // base/data/Scripts, base/data/Logs, base/samples, base/cache); an empty
    // base puts them back. Folders moved one by one stay where they were put.
    static void setBase(const QString& base);
    // Forgets every change made by setPath and setBase.
    static void reset();
};

} // namespace vqruntime
