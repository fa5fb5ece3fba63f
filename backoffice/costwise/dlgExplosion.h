#pragma once

#include <QDialog>

class QTextBrowser;
class QUrl;

namespace costwise {

// "Explosión de insumos": the requirement report of a sale, read from its
// file, over a row of buttons: "&Cerrar" at the left, "Copiar" (the page
// onto the clipboard, as HTML and as plain text) and "Imprimir" (the print
// dialog, then the page on the printer chosen) at the right.
class dlgExplosion : public QDialog
{
    Q_OBJECT
public:
    explicit dlgExplosion(QWidget* parent = nullptr);

    // Shows the page of that file.
    void load(const QUrl& file);

protected:
    // Whole in the work area, in its middle.
    void showEvent(QShowEvent* event) override;

private:
    void copy();
    void print();

    QTextBrowser* m_web;
    QString m_page;
};

} // namespace costwise
