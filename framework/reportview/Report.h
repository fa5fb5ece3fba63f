#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

class QPagedPaintDevice;
class QTextDocument;

#include "framework/db/Connection.h"

namespace reportview {

// A report definition: named parameters, data connections, data sets (SQL
// with "?" placeholders bound to parameters, never text spliced together)
// and bands of HTML in which "{set.Field}" and "{param:Name}" are replaced
// by their values, escaped. A definition is an XML file:
//
//   <report title="Venta">
//     <parameter name="pPrimaryKey">0</parameter>
//     <connection name="datos">@vqCnnManager.ApplicationDB;Brandmart</connection>
//     <dataset name="venta" connection="datos" parameters="pPrimaryKey">
//       SELECT Referencia FROM Venta WHERE Sys_PK = ?</dataset>
//     <band><![CDATA[<h2>{venta.Referencia}</h2><table>]]></band>
//     <band dataset="lineas"><![CDATA[<tr><td>{lineas.Cantidad}</td></tr>]]></band>
//     <band><![CDATA[</table>]]></band>
//   </report>
//
// A band without a data set is written once (its fields come from the first
// row of the sets it names); a band with one is written once per row of that
// set. A connection's object is the program's to set: a report never opens
// a database of its own, so a data set whose connection has none fails.

class ReportParameter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name CONSTANT)
    Q_PROPERTY(QVariant Value MEMBER Value)
public:
    ReportParameter(QString name, QVariant value, QObject* parent = nullptr)
        : QObject(parent), Value(std::move(value)), m_name(std::move(name))
    {
    }
    QString Name() const { return m_name; }
    QVariant Value;

private:
    QString m_name;
};

class ReportConnection : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name CONSTANT)
    Q_PROPERTY(QString ConnectionString READ ConnectionString CONSTANT)
public:
    ReportConnection(QString name, QString text, QObject* parent = nullptr)
        : QObject(parent), m_name(std::move(name)), m_text(std::move(text))
    {
    }
    QString Name() const { return m_name; }
    QString ConnectionString() const { return m_text; }
    db::Connection* Connection() const { return m_connection; }
    void setConnection(db::Connection* connection) { m_connection = connection; }

private:
    QString m_name;
    QString m_text;
    QPointer<db::Connection> m_connection;
};

class ReportDefinition : public QObject
{
    Q_OBJECT
public:
    explicit ReportDefinition(QObject* parent = nullptr);
    ~ReportDefinition() override;

    // Reads the definition from a file, or from text already read (the
    // program's verified copy of a file). False, with lastError, when it is
    // missing or malformed; a failed load leaves the definition empty.
    Q_INVOKABLE bool Load(const QString& path);
    bool LoadText(const QString& text);

    QString title() const { return m_title; }
    // The parameter of that name (any letter case); nullptr when none.
    Q_INVOKABLE reportview::ReportParameter* Parameter(const QString& name) const;
    QList<ReportParameter*> parameters() const { return m_parameters; }
    QList<ReportConnection*> Connections() const { return m_connections; }
    QString lastError() const { return m_error; }

    struct DataSet
    {
        QString name;
        QString connection;
        QString sql;
        QStringList parameters;
    };
    struct Band
    {
        QString dataSet;  // empty: once
        QString html;
    };
    const QList<DataSet>& dataSets() const { return m_dataSets; }
    const QList<Band>& bands() const { return m_bands; }
    ReportConnection* connection(const QString& name) const;

private:
    void clear();
    bool fail(const QString& error);

    QString m_title;
    QList<ReportParameter*> m_parameters;
    QList<ReportConnection*> m_connections;
    QList<DataSet> m_dataSets;
    QList<Band> m_bands;
    QString m_error;
};

// A generated report: a text document ready to print or save.
class ReportDocument : public QObject
{
    Q_OBJECT
public:
    explicit ReportDocument(std::unique_ptr<QTextDocument> document, QString title, QObject* parent = nullptr);
    ~ReportDocument() override;

    QTextDocument& document() const { return *m_document; }
    QString title() const { return m_title; }
    QString toPlainText() const;

    // Saves the document as a PDF file; false when it cannot be written.
    Q_INVOKABLE bool SaveToXPRFile(const QString& fileName) const;
    // Prints on a paged device (a printer, a PDF writer).
    void print(QPagedPaintDevice& device) const;

private:
    std::unique_ptr<QTextDocument> m_document;
    QString m_title;
};

// Turns a loaded definition into a document: runs each data set on its
// connection with the parameters' values bound, then fills the bands.
class ReportGenerator : public QObject
{
    Q_OBJECT
public:
    explicit ReportGenerator(QObject* parent = nullptr) : QObject(parent) {}

    // The document, or nullptr (with lastError) when a data set fails, a
    // band names an unknown set or field, or a connection has no database.
    // This engine never asks anything: `noDialogs` is accepted for the
    // callers' form.
    std::unique_ptr<ReportDocument> Generate(const ReportDefinition& definition, bool noDialogs = true);
    QString lastError() const { return m_error; }

private:
    QString m_error;
};

} // namespace reportview
