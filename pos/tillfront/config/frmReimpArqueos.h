#pragma once

#include <QDialog>

class QListWidget;

namespace pos { class PosApplication; }

namespace tillfront {

// The cash cuts closed on one day ("Re-Impresión de arqueos"), latest
// first, of every register; "Imprimir" prints the chosen one's cash count
// again for a user who holds the right to print cash counts.
class frmReimpArqueos : public QDialog
{
    Q_OBJECT
public:
    explicit frmReimpArqueos(pos::PosApplication& app, QWidget* parent = nullptr);

    // The day whose cuts are listed: year * 10000 + month * 100 + day. Set
    // before the form is shown.
    int DiaCorte = 0;

    QListWidget* ctrlArqueos() const { return m_list; }

    void CargarCortes();
    void Imprimir();

protected:
    void showEvent(QShowEvent* event) override;

private:
    pos::PosApplication& m_app;
    QListWidget* m_list;
    bool m_loaded = false;
};

} // namespace tillfront
