/*
 * Turns the stored text of a setting into numbers, switches and texts, and values back into text.
 * The getters share read(), which gives nothing without an open connection, so they all fall back
 * to the caller's default. Only Set reports an error.
 */
#include "framework/settings/AppVars.h"

#include "framework/core/Vb.h"
#include "framework/settings/GlobalVar.h"

namespace settings {

namespace {

// The whole trimmed text must be a number with a decimal point: " 2.5 " gives 2.5, while "2,5" and
// "15 s" give nothing.
std::optional<double> numberFrom(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return -1.0;
    if (trimmed.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return 0.0;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

QString storedText(const QVariant& value)
{
    // Handled apart because QVariant would write a Boolean as lower-case "true" or "false".
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

bool isNumber(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

AppVars::AppVars(QObject* parent) : QObject(parent) {}

void AppVars::SetConnection(db::Connection* connection)
{
    m_connection = connection;
}

std::optional<QString> AppVars::read(const QString& key) const
{
    if (!m_connection || !m_connection->isOpen())
        return std::nullopt;
    return readGlobalVar(*m_connection, key);
}

double AppVars::GetNumber(const QString& key, double defaultValue) const
{
    const auto text = read(key);
    if (!text)
        return defaultValue;
    return numberFrom(*text).value_or(defaultValue);
}

QString AppVars::GetText(const QString& key, const QString& defaultValue) const
{
    return read(key).value_or(defaultValue);
}

bool AppVars::GetSwitch(const QString& key, bool defaultValue) const
{
    const auto text = read(key);
    if (!text)
        return defaultValue;
    return vb::ToBoolean(*text).value_or(defaultValue);
}

QVariant AppVars::Get(const QString& key, const QVariant& defaultValue) const
{
    if (defaultValue.metaType().id() == QMetaType::Bool)
        return GetSwitch(key, defaultValue.toBool());
    // The answer is a double even for a whole default: with default 5, a stored "7" comes back as
    // 7.0.
    if (isNumber(defaultValue))
        return GetNumber(key, defaultValue.toDouble());
    return GetText(key, defaultValue.toString());
}

bool AppVars::Set(const QString& key, const QVariant& value)
{
    // Cleared first, so the error text speaks of the latest Set alone; reads leave it untouched.
    m_lastError.clear();
    if (!m_connection || !m_connection->isOpen()) {
        m_lastError = QStringLiteral("No hay conexión con la base de datos.");
        return false;
    }
    return writeGlobalVar(*m_connection, key, storedText(value), &m_lastError);
}

} // namespace settings
