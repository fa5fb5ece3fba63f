#pragma once

#include <QDialog>
#include <QList>
#include <QPair>

class QTreeWidget;

namespace pos {

// The ticket printer choice ("Seleccionar Impresora"): one of the system's
// printers, or the system's default printer as the literal
// "<Impresora Predeterminada>". It stores nothing: the caller reads btnOK
// and DeviceName after it closes. "&Seleccionar" without a row asks for one
// and stays open; Cancelar leaves DeviceName as it was.
class dlgPrinter : public QDialog
{
    Q_OBJECT
public:
    static const QString DefaultPrinter;

    // Printer name and where it is (its port or location).
    using Printers = QList<QPair<QString, QString>>;
    // The system's printers.
    static Printers systemPrinters();

    explicit dlgPrinter(QWidget* parent = nullptr) : dlgPrinter(systemPrinters(), parent) {}
    dlgPrinter(const Printers& printers, QWidget* parent = nullptr);

    bool btnOK = false;
    QString DeviceName;

    QTreeWidget* lvwPrinters() const { return m_list; }
    QString ImpresoraSeleccionada() const;

    void Seleccionar();
    void Predeterminada();
    void Cancelar();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidget* m_list;
};

} // namespace pos
