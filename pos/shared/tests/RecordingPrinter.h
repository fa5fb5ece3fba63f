/*
 * Stands in for a real printer in tests by turning drawing, font and job calls into short text
 * entries, in the order they arrive. The entries go into a list the caller owns, which must
 * outlive the printer. Queries such as the text height or the current printer add no entry, so
 * asking for them does not disturb an expected log. A helper then reads such a log back into the
 * plain text of each finished document, so a test can compare either the exact calls or just the
 * printed words.
 */
#pragma once

#include "pos/shared/printing/cPrinter.h"

#include <QStringList>

namespace pos_test {

// A printer surface that writes down what reaches it, one entry a call, and
// whose lines are 200 twips high.
class RecordingPrinter : public pos::PrinterSurface
{
public:
    explicit RecordingPrinter(QStringList* log, QStringList installed = {}) : m_log(log), m_installed(installed) {}

    // The "texto " prefix, six characters with its space, is what printedDocuments looks for and
    // cuts off; change both together.
    void printLine(const QString& text) override { add(QStringLiteral("texto ") + text); }
    void drawLine(QPoint a, QPoint b) override { add(QStringLiteral("linea %1,%2-%3,%4").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y())); }
    void drawBox(QPoint a, QPoint b, bool filled) override
    {
        // The first word tells a filled box from an outlined one, so "relleno 0,0-10,20" and "caja
        // 0,0-10,20" differ only in the fill.
        add(QStringLiteral("%1 %2,%3-%4,%5").arg(filled ? "relleno" : "caja").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y()));
    }
    void drawEllipse(QPoint c, double rx, double ry) override
    {
        add(QStringLiteral("elipse %1,%2 %3x%4").arg(c.x()).arg(c.y()).arg(rx).arg(ry));
    }
    void setTextCursor(QPoint at) override { add(QStringLiteral("cursor %1,%2").arg(at.x()).arg(at.y())); }
    int textHeight(const QString&) override { return 200; }
    void setForeColor(int rgb) override { add(QStringLiteral("color %1").arg(rgb)); }
    void setFillColor(int rgb) override { add(QStringLiteral("colorRelleno %1").arg(rgb)); }
    void setPenWidth(int width) override { add(QStringLiteral("grosor %1").arg(width)); }
    void setPenStyle(int style) override { add(QStringLiteral("estilo %1").arg(style)); }
    void setFillStyle(int style) override { add(QStringLiteral("estiloRelleno %1").arg(style)); }
    bool setFontName(const QString& name) override { add(QStringLiteral("fuente ") + name); return true; }
    bool setFontSize(double points) override { add(QStringLiteral("tam %1").arg(points)); return true; }
    void setBold(bool on) override { add(QStringLiteral("negrita %1").arg(on)); }
    void setItalic(bool on) override { add(QStringLiteral("italica %1").arg(on)); }
    void setUnderline(bool on) override { add(QStringLiteral("subrayado %1").arg(on)); }
    void setCopies(int copies) override { add(QStringLiteral("copias %1").arg(copies)); }
    void setOrientation(int orientation) override { add(QStringLiteral("orientacion %1").arg(orientation)); }
    void newPage() override { add(QStringLiteral("pagina")); }
    void endDocument() override { add(QStringLiteral("terminar")); }
    void cancelDocument() override { add(QStringLiteral("cancelar")); }
    QStringList printers() const override { return m_installed; }
    QString currentPrinter() const override { return m_current; }
    // Succeeds for a name that is not in the installed list too; the name becomes what
    // currentPrinter answers from then on.
    bool selectPrinter(const QString& name) override
    {
        add(QStringLiteral("impresora ") + name);
        m_current = name;
        return true;
    }
    void selectFolder(const QString& folder) override { add(QStringLiteral("carpeta ") + folder); }

private:
    void add(const QString& entry) { m_log->append(entry); }

    QStringList* m_log;
    QStringList m_installed;
    QString m_current;
};

// What a recording printer received, as printed text: one entry a
// document (a "terminar" ends each), its lines joined by "\n".
inline QStringList printedDocuments(const QStringList& log)
{
    // Starts with one empty document so that the first text line has an entry to go into. The log
    // "texto A", "texto B", "terminar" gives the single entry "A\nB\n".
    QStringList docs{QString()};
    for (const QString& entry : log) {
        if (entry == QLatin1String("terminar"))
            docs << QString();
        else if (entry.startsWith(QLatin1String("texto ")))
            docs.last() += entry.mid(6) + QLatin1Char('\n');
    }
    // Drops the entry opened after the last "terminar". Text not yet ended goes with it, and an
    // empty log gives an empty list.
    docs.removeLast();
    return docs;
}

} // namespace pos_test
