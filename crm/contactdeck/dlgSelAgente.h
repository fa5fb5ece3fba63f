#pragma once

#include <QDialog>
#include <QPointer>

class QListWidget;
class QListWidgetItem;

namespace db { class Connection; }
namespace widgets { class TouchButton; }

namespace contactdeck {

// "Seleccioar agente": one agent of table Agente chosen from a list. The
// caller sets AdoCnn, shows it and reads Result: the accepted agent's key,
// 0 when the person cancelled or closed it. The list is read when the
// dialog first shows.
class dlgSelAgente : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(qint32 Result MEMBER Result)
public:
    explicit dlgSelAgente(QWidget* parent = nullptr);

    QPointer<db::Connection> AdoCnn;
    qint32 Result = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void Command1_Click();
    void Command2_Click();

    QListWidget* cbAgente;
    widgets::TouchButton* Command1;
    widgets::TouchButton* Command2;
    bool m_loaded = false;
};

} // namespace contactdeck
