#pragma once

#include "framework/datacore/DataObject.h"

namespace clientbase {

// A note on one row of any table (table "eNotes"): the row's table (Tabla)
// and key (FK), the text (Texto, HTML when the flag says so) and a display
// colour. No finder: a note is loaded by key or GUID, or from a recordset.
class eNotes : public datacore::DataObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 Color READ Color WRITE setColor)
    Q_PROPERTY(qint64 FK READ FK WRITE setFK)
    Q_PROPERTY(bool HTML READ HTML WRITE setHTML)
    Q_PROPERTY(QString Tabla READ Tabla WRITE setTabla)
    Q_PROPERTY(QString Texto READ Texto WRITE setTexto)
public:
    Q_INVOKABLE explicit eNotes(QObject* parent = nullptr);
    static const datacore::EntityTable& table();

    qint64 Color() { return longField(QStringLiteral("Color")); }
    void setColor(qint64 v) { setFieldbyName(QStringLiteral("Color"), v); }
    qint64 FK() { return longField(QStringLiteral("FK")); }
    void setFK(qint64 v) { setFieldbyName(QStringLiteral("FK"), v); }
    bool HTML() { return boolField(QStringLiteral("HTML")); }
    void setHTML(bool v) { setFieldbyName(QStringLiteral("HTML"), v); }
    QString Tabla() { return textField(QStringLiteral("Tabla")); }
    void setTabla(const QString& v) { setFieldbyName(QStringLiteral("Tabla"), v); }
    QString Texto() { return textField(QStringLiteral("Texto")); }
    void setTexto(const QString& v) { setFieldbyName(QStringLiteral("Texto"), v); }
};

} // namespace clientbase
