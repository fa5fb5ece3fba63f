#include "framework/scriptsrc/ScriptSource.h"

#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

namespace scriptsrc {

namespace {

QString newGuid()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

// A folder compared as a prefix ends with one separator, so "/a/b" never
// trusts "/a/bc".
QString asPrefix(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// What a signature covers: the file's real path and its bytes, so that a
// signature is worth nothing for another file, nor as a signature of any
// other kind made with the same key.
QByteArray signedData(const QString& realPath, const QByteArray& bytes)
{
    return QByteArrayLiteral("scriptsrc/1") + '\0' + realPath.toUtf8() + '\0' + bytes;
}

} // namespace

ScriptSource::ScriptSource(db::Connection& connection, connreg::InstallationKey key, QString scriptFolder,
                           QObject* parent)
    : QObject(parent), m_connection(connection), m_key(std::move(key)), m_scriptFolder(std::move(scriptFolder))
{
}

ScriptSource::~ScriptSource() = default;

QString ScriptSource::realPath(const QString& path) const
{
    return QFileInfo(ResolvePath(path)).canonicalFilePath();
}

bool ScriptSource::AddTrustedLocation(const QString& folder)
{
    const QFileInfo info(ResolvePath(folder));
    if (!info.isDir()) {
        m_lastError = QStringLiteral("La carpeta no existe: ") + folder;
        return false;
    }
    const QString real = info.canonicalFilePath();
    const auto found = m_connection.scalar(QStringLiteral("SELECT COUNT(*) FROM ut_UbicacionConfiable WHERE Carpeta = ?"),
                                           {real});
    if (!found) {
        m_lastError = m_connection.lastErrorText();
        return false;
    }
    if (found->toInt() > 0)
        return true;
    if (!m_connection.Execute(QStringLiteral("INSERT INTO ut_UbicacionConfiable (Sys_GUID, Carpeta) VALUES (?, ?)"),
                              {newGuid(), real})) {
        // Another workstation trusted the same folder in between.
        if (m_connection.lastErrorKind() == db::ErrorKind::DuplicateKey)
            return true;
        m_lastError = m_connection.lastErrorText();
        return false;
    }
    return true;
}

bool ScriptSource::isTrustedLocation(const QString& path) const
{
    const QString real = realPath(path);
    if (real.isEmpty())
        return false;
    bool trusted = false;
    const bool read = m_connection.ReadRows(QStringLiteral("SELECT Carpeta FROM ut_UbicacionConfiable"), {},
                                            [&](const db::Row& row) {
                                                trusted = real.startsWith(asPrefix(row.value(0).toString()));
                                                return !trusted;
                                            });
    if (!read)
        m_lastError = m_connection.lastErrorText();
    return read && trusted;
}

bool ScriptSource::SignFile(const QString& file)
{
    const QString real = realPath(file);
    if (real.isEmpty() || !isTrustedLocation(real)) {
        m_lastError = QStringLiteral("El archivo no está en una ubicación de confianza: ") + file;
        return false;
    }
    QFile f(real);
    if (!f.open(QIODevice::ReadOnly)) {
        m_lastError = f.errorString();
        return false;
    }
    const QString signature = QString::fromLatin1(m_key.sign(signedData(real, f.readAll())).toBase64());
    // Replaced as a delete and an insert in one transaction: the same two
    // statements on both engines. Each installation keeps its own row, so
    // that workstations sharing a database whose scripts lie at the same
    // path never replace each other's signature.
    const QString installation = m_key.publicId();
    db::Transaction transaction(m_connection);
    const bool ok = transaction.ok()
        && m_connection.Execute(QStringLiteral("DELETE FROM ut_FirmaArchivo WHERE Instalacion = ? AND Archivo = ?"),
                                {installation, real})
        && m_connection.Execute(
            QStringLiteral("INSERT INTO ut_FirmaArchivo (Sys_GUID, Instalacion, Archivo, Firma) VALUES (?, ?, ?, ?)"),
            {newGuid(), installation, real, signature})
        && transaction.commit();
    if (!ok) {
        m_lastError = m_connection.lastErrorText();
        return false;
    }
    return true;
}

QString ScriptSource::Verify(const QString& file) const
{
    const QString real = realPath(file);
    if (real.isEmpty() || !isTrustedLocation(real))
        return {};
    // This installation's signature, or one a database kept from before
    // signatures had their installation (an empty one), which only this
    // installation's key can have made valid.
    QList<QByteArray> signatures;
    if (!m_connection.ReadRows(QStringLiteral("SELECT Firma FROM ut_FirmaArchivo WHERE Archivo = ? AND Instalacion IN (?, '')"),
                               {real, m_key.publicId()}, [&](const db::Row& row) {
                                   signatures << QByteArray::fromBase64(row.value(0).toString().toLatin1());
                                   return true;
                               })) {
        m_lastError = m_connection.lastErrorText();
        return {};
    }
    if (signatures.isEmpty())
        return {};
    QFile f(real);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    const QByteArray data = signedData(real, bytes);
    if (std::none_of(signatures.begin(), signatures.end(),
                     [&](const QByteArray& signature) { return m_key.verify(data, signature); }))
        return {};
    return QString::fromUtf8(bytes);
}

QString ScriptSource::ScriptFolder(int) const
{
    return QDir::cleanPath(m_scriptFolder);
}

QString ScriptSource::ResolvePath(const QString& path) const
{
    QString p = path.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.isEmpty())
        return {};
    if (QDir::isRelativePath(p))
        p = QDir(ScriptFolder()).filePath(p);
    return QDir::cleanPath(p);
}

QString ScriptSource::ModuleAlias(const QString& file) const
{
    return QFileInfo(ResolvePath(file)).completeBaseName();
}

} // namespace scriptsrc
