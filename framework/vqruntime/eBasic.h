#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace vqruntime {

// The runtime utility object of the suite's programs, libraries, scripts and
// set-up programs: file and folder services, the suite's folders, the
// machine's name and this program's identifier as a sale-lock holder.
//
// Paths may be written with "\" or "/"; results always use "/". Nothing
// here shows a message or throws: a failure is an empty text or false.
//
// The program's secrets (the installation key, the connection file) are
// protected files: no file function here reads, writes or inspects them,
// whatever path (relative, "..", a link) leads to them.
//
// The one file rule of every script host: what a script is handed is a
// view of the program's object confined to the script's own folder
// (confineTo). Its file functions reach only what really lies inside that
// folder (links resolved), never a protected file of the program's object,
// and never write a script file (".js"): a trusted script is changed only by
// whoever may sign it, outside any script.
class eBasic : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString HelpFile READ HelpFile WRITE setHelpFile)
    Q_PROPERTY(QString AppName READ AppName WRITE setAppName)
public:
    explicit eBasic(QObject* parent = nullptr);

    // The folder ending in one separator ("c:" gives "c:/"). An empty text
    // stays empty, so a missing folder never turns into the root folder.
    Q_INVOKABLE QString AddSlashPath(const QString& folder) const;
    // Creates the folder and any missing parents; true when it exists
    // afterwards.
    Q_INVOKABLE bool MakePath(const QString& path) const;
    // The whole text of a file, read as UTF-8 (Latin-1 when the bytes are
    // not UTF-8); line breaks are kept as they are. "" when it cannot be read.
    Q_INVOKABLE QString LoadFileToStr(const QString& file) const;
    // Replaces the file with the text in UTF-8. The old file stays whole
    // until the new one is completely written. The folder must exist.
    Q_INVOKABLE bool SaveStrToFile(const QString& file, const QString& text) const;
    // True for an existing file (not a folder).
    Q_INVOKABLE bool FileExists(const QString& path) const;
    // The part after the last separator: "a/b/c.txt" gives "c.txt".
    Q_INVOKABLE QString GetFileName(const QString& path) const;
    // The last name of a folder, with or without a trailing separator.
    Q_INVOKABLE QString GetFolderName(const QString& folder) const;
    // True when the file holds a picture in a format the program can load.
    Q_INVOKABLE bool CanLoadPicture(const QString& path) const;

    // The suite's folders (see Folders.h), without a trailing separator.
    Q_INVOKABLE QString GetProgramFolder() const;
    Q_INVOKABLE QString GetCommonDataFolder() const;
    Q_INVOKABLE QString GetScriptFolder() const;
    Q_INVOKABLE QString GetLogFolder() const;
    Q_INVOKABLE QString GetSampleBaseFolder() const;
    Q_INVOKABLE QString GetCacheFolder() const;

    // The computer's network name.
    Q_INVOKABLE QString GetMachineName() const;
    // This running program's identifier as the holder of a sale's lock:
    // lower case, at most 32 characters, the same for every call.
    Q_INVOKABLE QString WorkstationID() const;

    // Opens a topic of the help file (0: its beginning) through the
    // program's help viewer. Without a viewer or a help file that exists
    // nothing opens and the answer is false; the caller carries on.
    Q_INVOKABLE bool Help(QObject* window, int topic) const;
    // Shows the help file at a topic for a window; true when shown.
    using HelpViewer = std::function<bool(QObject* window, const QString& file, int topic)>;
    void setHelpViewer(HelpViewer viewer) { m_helpViewer = std::move(viewer); }

    // The files no file function may touch; replaces the earlier list.
    void setProtectedFiles(const QStringList& files);
    bool isProtected(const QString& path) const;
    // Makes this object a script's view (see above): its file functions
    // reach only `folder`, and `base`'s protected files (read at each call)
    // count as its own. An empty folder reaches no file at all.
    void confineTo(const QString& folder, const eBasic* base = nullptr);
    // Whether a file function may reach the path (for writing or not).
    bool reachable(const QString& path, bool writing) const;

    const QString& HelpFile() const { return m_helpFile; }
    void setHelpFile(const QString& file) { m_helpFile = file; }
    const QString& AppName() const { return m_appName; }
    void setAppName(const QString& name) { m_appName = name; }

private:
    QStringList m_protected;  // as real paths
    bool m_confined = false;
    QString m_folder;         // a confined view's folder, as a real path
    const eBasic* m_base = nullptr;
    QString m_helpFile;
    HelpViewer m_helpViewer;
    QString m_appName;
};

} // namespace vqruntime
