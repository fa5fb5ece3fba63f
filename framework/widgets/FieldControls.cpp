/*
 * Implements the entry fields for text, memos, dates and options on top of Qt's own editors. The
 * text and memo fields pass their value straight to the editor and keep no copy. The date field
 * marks an absent date with kNoDate and turns it into a null QDate when read. The option field
 * joins a model of text and key pairs to a combo box: the combo box knows only the selected row,
 * and the model turns rows into keys and back, so an option must be added before its key can be
 * selected.
 */
#include "framework/widgets/FieldControls.h"

#include <QCalendarWidget>
#include <QEvent>

#include <QDateEdit>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>

#include <utility>

namespace widgets {

eTextField::eTextField(const QString& caption, QWidget* parent)
    : CaptionedField(caption, parent), m_edit(new QLineEdit(this))
{
    m_edit->setObjectName(QStringLiteral("txtValue"));
    setEditor(m_edit);
}

QString eTextField::Value() const
{
    return m_edit->text();
}

void eTextField::setValue(const QString& text)
{
    m_edit->setText(text);
}

eMemoField::eMemoField(const QString& caption, QWidget* parent)
    : CaptionedField(caption, parent), m_edit(new QPlainTextEdit(this))
{
    m_edit->setObjectName(QStringLiteral("txtTexto"));
    // Tab moves on to the next field instead of being typed into the text.
    m_edit->setTabChangesFocus(true);
    setEditor(m_edit);
    // Three lines at least, so a finger can place the cursor.
    m_edit->setMinimumHeight(3 * m_edit->fontMetrics().lineSpacing() + 12);
}

QString eMemoField::Value() const
{
    return m_edit->toPlainText();
}

void eMemoField::setValue(const QString& text)
{
    m_edit->setPlainText(text);
}

namespace {
// The mark for no date, shared by the constructor, Value, setValue and Clear. 1 January 1900 can
// therefore not be held as a real date: once set, it reads back as a null QDate.
const QDate kNoDate(1900, 1, 1);
} // namespace

eDateField::eDateField(const QString& caption, QWidget* parent) : DateField(caption, parent)
{
    editor()->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
    setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    // The first day the field offers stands for "no date", shown blank.
    editor()->setMinimumDate(kNoDate);
    // One space and not an empty text, because Qt takes an empty special value text as none and
    // would show the minimum date itself.
    editor()->setSpecialValueText(QStringLiteral(" "));
    editor()->setDate(kNoDate);
    editor()->calendarWidget()->installEventFilter(this);
}

bool eDateField::eventFilter(QObject* watched, QEvent* event)
{
    // Turning the page selects no day, so the field still has no date if the calendar is closed
    // without a pick.
    if (event->type() == QEvent::Show && watched == editor()->calendarWidget() && !Value().isValid()) {
        const QDate today = QDate::currentDate();
        editor()->calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return DateField::eventFilter(watched, event);
}

QDate eDateField::Value() const
{
    const QDate date = DateField::Value();
    return date == kNoDate ? QDate() : date;
}

void eDateField::setValue(const QDate& date)
{
    // An earlier date is raised to kNoDate, so 31 December 1899 leaves the field blank.
    if (date.isValid())
        editor()->setDate(date > kNoDate ? date : kNoDate);
}

void eDateField::Clear()
{
    editor()->setDate(kNoDate);
}

int OptionItemModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant OptionItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const OptionItem& item = m_items.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return item.text;
    if (role == Qt::UserRole)
        return item.key;
    return {};
}

void OptionItemModel::append(QList<OptionItem> items)
{
    // An empty batch must stop here: with 5 options held it would announce rows 5 to 4, which is
    // no valid range. Three options are announced as rows 5 to 7.
    if (items.isEmpty())
        return;
    const int first = static_cast<int>(m_items.size());
    beginInsertRows({}, first, first + static_cast<int>(items.size()) - 1);
    if (m_items.isEmpty())
        m_items = std::move(items);
    else
        m_items.append(items);
    endInsertRows();
}

void OptionItemModel::clear()
{
    beginResetModel();
    m_items.clear();
    endResetModel();
}

// Gives 0 for a row outside the list, including the -1 a combo box reports with nothing selected.
// An option whose own key is 0 reads the same as no selection.
qint32 OptionItemModel::keyAt(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row).key : 0;
}

int OptionItemModel::rowOfKey(qint32 key) const
{
    for (qsizetype row = 0; row < m_items.size(); ++row)
        if (m_items.at(row).key == key)
            return static_cast<int>(row);
    return -1;
}

eOptionList::eOptionList(QWidget* parent) : QComboBox(parent)
{
    // Long lists: rows of one height, and a width that does not measure
    // every option.
    auto* view = new QListView(this);
    view->setUniformItemSizes(true);
    setView(view);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    // With a placeholder the first option added is not selected by itself.
    setPlaceholderText(QStringLiteral("(ninguno)"));
}

eOptionLstField::eOptionLstField(const QString& caption, QWidget* parent)
    : CaptionedField(caption, parent), m_model(new OptionItemModel(this)), m_list(new eOptionList(this))
{
    m_list->setObjectName(QStringLiteral("lstOpciones"));
    m_list->setModel(m_model);
    setEditor(m_list);
    // The activated signal also comes when the option already selected is picked again, so Change
    // does not prove that the key differs.
    connect(m_list, &QComboBox::activated, this, &eOptionLstField::Change);
}

qint32 eOptionLstField::SelectedKey() const
{
    return m_model->keyAt(m_list->currentIndex());
}

void eOptionLstField::setSelectedKey(qint32 key)
{
    const int row = m_model->rowOfKey(key);
    if (row >= 0)
        m_list->setCurrentIndex(row);
}

// Removes the options as well as the selection; SelectedKey is 0 afterwards.
void eOptionLstField::Clear()
{
    m_model->clear();
    m_list->setCurrentIndex(-1);
}

void eOptionLstField::AddItem(const QString& text, qint32 key)
{
    m_model->append({OptionItem{text, key}});
}

void eOptionLstField::AddItems(QList<OptionItem> items)
{
    m_model->append(std::move(items));
}

} // namespace widgets
