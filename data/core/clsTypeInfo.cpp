#include "data/core/clsTypeInfo.h"

#include "data/core/DataObject.h"
#include "framework/core/Currency.h"
#include "framework/core/Vb.h"

#include <QDate>
#include <QDateTime>

namespace datacore {

clsTypeInfo::clsTypeInfo(QObject* parent) : QObject(parent) {}

bool clsTypeInfo::holdsObject(const QVariant& value)
{
    return value.isValid() && value.metaType().flags().testFlag(QMetaType::PointerToQObject);
}

void clsTypeInfo::setClassField(const QString& name)
{
    m_classField = name;
    namesChanged();
}

void clsTypeInfo::setTableField(const QString& name)
{
    m_tableField = name;
    namesChanged();
}

void clsTypeInfo::namesChanged()
{
    if (m_owner)
        m_owner->fieldNamesChanged();
}

QVariant clsTypeInfo::DefaultVal() const
{
    if (m_defaultIsObject)
        return QVariant::fromValue<QObject*>(m_defaultObject.data());
    return m_default;
}

void clsTypeInfo::setDefaultVal(const QVariant& value)
{
    if (holdsObject(value)) {
        m_defaultIsObject = true;
        m_defaultObject = qvariant_cast<QObject*>(value);
        m_default = QVariant();
    } else {
        m_defaultIsObject = false;
        m_defaultObject = nullptr;
        m_default = value;
    }
}

QVariant clsTypeInfo::Value() const
{
    if (m_valueIsObject)
        return QVariant::fromValue<QObject*>(m_object.data());
    return m_value;
}

void clsTypeInfo::setValue(const QVariant& value)
{
    if (holdsObject(value)) {
        setObject(qvariant_cast<QObject*>(value));
        return;
    }
    m_valueIsObject = false;
    m_object = nullptr;
    m_value = value;
    m_isEmpty = false;
}

void clsTypeInfo::setObject(QObject* object)
{
    m_valueIsObject = true;
    m_object = object;
    m_value = QVariant();
    m_isEmpty = false;
}

QString clsTypeInfo::toString() const
{
    if (m_valueIsObject)
        return {};
    return valueText(m_value);
}

QString valueText(const QVariant& value)
{
    if (vb::IsNull(value) || vb::IsEmpty(value))
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 15);
    default:
        if (value.metaType() == QMetaType::fromType<Currency>())
            return value.value<Currency>().toString();
        return value.toString();
    }
}

} // namespace datacore
