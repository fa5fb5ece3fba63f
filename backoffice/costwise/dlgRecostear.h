#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace db { class Connection; }

namespace costwise {

class Funciones;

// "Re valuar recetas": the person picks the cost basis and re-costs every
// recipe, the progress bar and the recipe now re-costed showing meanwhile;
// the dialog closes when the run ends, after telling the recipes that could
// not be re-costed. Its opener sets ThisCnn and Calcs first.
class dlgRecostear : public QDialog
{
    Q_OBJECT
public:
    explicit dlgRecostear(QWidget* parent = nullptr);

    db::Connection* ThisCnn = nullptr;
    QPointer<Funciones> Calcs;

    // Refused while the run goes on: it cannot be cancelled.
    void reject() override;

private:
    void accepted();
    void progress(int value, int max, const QString& info);

    QComboBox* m_option;
    QLabel* m_hint;
    QProgressBar* m_bar;
    QLabel* m_info;
    QPushButton* m_accept;
    QPushButton* m_cancel;
    bool m_running = false;
};

} // namespace costwise
