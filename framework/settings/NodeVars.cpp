#include "framework/settings/NodeVars.h"

#include "framework/core/Vb.h"
#include "framework/vqruntime/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace settings {

namespace {

// The INI format is case-sensitive; the store is not. Every name goes in
// lower case, so "cIndicaciones" and "cindicaciones" reach one entry.
// QSettings reads "/" and "\\" in a name as a level: section "A/B" with key
// "C" would be section "A" with key "B/C", so such names are refused.
std::optional<QString> entryName(const QString& application, const QString& section, const QString& key)
{
    for (const QString* name : {&application, &section, &key}) {
        if (name->isEmpty() || name->contains(QLatin1Char('/')) || name->contains(QLatin1Char('\\')))
            return std::nullopt;
    }
    return QStringList{application, section, key}.join(QLatin1Char('/')).toLower();
}

const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions GroupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// The file may hold what a workstation should not share with other users
// of the machine: created, and kept, readable by its owner only.
bool closeToOwner(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        QFile file(path);
        if (QDir().mkpath(info.absolutePath()) && file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly))
            return true;
        if (!QFileInfo::exists(path))
            return false;
        // Another program made it meanwhile: close that one too.
    }
    if (!QFileInfo(path).isFile())
        return false;
    return !(QFile::permissions(path) & GroupOrOther) || QFile::setPermissions(path, OwnerOnly);
}

} // namespace

NodeVars::NodeVars(QObject* parent) : QObject(parent) {}

QString NodeVars::storeFile()
{
    return vqruntime::Folders::path(vqruntime::Folder::Config) + QStringLiteral("/NodeVars.ini");
}

std::optional<QString> NodeVars::read(const QString& application, const QString& section, const QString& key) const
{
    const auto name = entryName(application, section, key);
    if (!name)
        return std::nullopt;
    // A fresh QSettings per call picks up what other programs wrote since.
    // QSettings reads what it can of a damaged file; what it cannot read
    // counts as missing.
    const QSettings store(storeFile(), QSettings::IniFormat);
    const QVariant value = store.value(*name);
    if (!value.isValid())
        return std::nullopt;
    // A hand-edited value with unquoted commas ("27,64") reads as a list.
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    if (!value.canConvert<QString>())
        return std::nullopt;
    return value.toString();
}

QString NodeVars::Get(const QString& application, const QString& section, const QString& key,
                      const QString& defaultValue) const
{
    return read(application, section, key).value_or(defaultValue);
}

QString NodeVars::Get(const NodeSetting& setting) const
{
    return Get(QString::fromUtf8(setting.application), QString::fromUtf8(setting.section),
               QString::fromUtf8(setting.key), QString::fromUtf8(setting.defaultValue));
}

bool NodeVars::Set(const QString& application, const QString& section, const QString& key, const QString& value)
{
    const auto name = entryName(application, section, key);
    if (!name)
        return false;
    const QString path = storeFile();
    closeToOwner(path);
    QSettings store(path, QSettings::IniFormat);
    if (store.status() == QSettings::AccessError)
        return false;
    // A damaged file is written again whole: what could be read of it is
    // kept and the damage goes.
    store.setValue(*name, value);
    store.sync();
    // QSettings writes a new file beside the old one and renames it; the
    // new one must not be left wider than the old.
    return store.status() != QSettings::AccessError && closeToOwner(path);
}

bool NodeVars::SetSetting(const QString& application, const QString& section, const QString& key,
                          const QString& value)
{
    return Set(application, section, key, value);
}

bool NodeVars::GetSwitch(const QString& application, const QString& section, const QString& key,
                         bool defaultValue) const
{
    const auto text = read(application, section, key);
    if (!text)
        return defaultValue;
    return vb::ToBoolean(*text).value_or(defaultValue);
}

bool NodeVars::GetSwitch(const NodeSetting& setting) const
{
    const bool defaultValue = vb::ToBoolean(QString::fromUtf8(setting.defaultValue)).value_or(false);
    return GetSwitch(QString::fromUtf8(setting.application), QString::fromUtf8(setting.section),
                     QString::fromUtf8(setting.key), defaultValue);
}

double NodeVars::GetNumber(const QString& application, const QString& section, const QString& key,
                           double defaultValue) const
{
    const auto text = read(application, section, key);
    return text ? vb::Val(*text) : defaultValue;
}

double NodeVars::GetNumber(const NodeSetting& setting) const
{
    return GetNumber(QString::fromUtf8(setting.application), QString::fromUtf8(setting.section),
                     QString::fromUtf8(setting.key), vb::Val(QString::fromUtf8(setting.defaultValue)));
}

} // namespace settings
