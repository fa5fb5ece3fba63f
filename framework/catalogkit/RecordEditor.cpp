/*
 * Builds a modal form from an EditorDef, fills it from a DataObject and writes the edits back in
 * one transaction. The constructor makes one widget per field and files it by column name;
 * showing, checking and saving find the widgets through that map and tell the kinds apart by
 * qobject_cast. Values go from record to widgets once, when the form is built, and back only in
 * save(), after the code and the fields have passed their checks. The accept button closes the
 * dialog only when save() returns true.
 */
#include "framework/catalogkit/RecordEditor.h"

#include "framework/settings/GlobalVar.h"
#include "framework/catalogkit/CatalogDialogs.h"
#include "framework/core/Currency.h"
#include "framework/core/TypedNumber.h"
#include "framework/db/RecordsetObject.h"
#include "framework/db/Transaction.h"
#include "framework/entities/Entity.h"
#include "framework/ui/MessageService.h"
#include "framework/widgets/FKField.h"
#include "framework/widgets/TouchButton.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace catalogkit {
namespace {

const QString kTitle = QStringLiteral("Tolvena Velmor");

QString moneyText(const QVariant& v)
{
    return Currency::fromVariant(v).toString(2);
}

} // namespace

RecordEditor::RecordEditor(const EditorDef& def, db::Connection* cnn, datacore::DataObject* record, QWidget* parent)
    : QDialog(parent), m_def(def), m_cnn(cnn), m_record(record)
{
    setObjectName(def.name);
    setWindowTitle(def.caption);
    setModal(true);
    setMinimumWidth(560);
    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    column->addLayout(form);
    for (const FieldDef& f : m_def.fields) {
        QWidget* editor = nullptr;
        switch (f.kind) {
        case FieldDef::Flag:
            editor = new QCheckBox(this);
            editor->setMinimumHeight(widgets::kTouchSize);
            break;
        case FieldDef::Reference: {
            auto* fk = new widgets::eFKField(this);
            fk->setShowButtons(false);
            fk->setFKField(QStringLiteral("Sys_PK"));
            fk->setCKField(f.codeColumn);
            fk->setListField(f.listColumn);
            // The source and connection must be set before Open(), and the rows are handed over
            // opened, because showRecord() gives the field its key at the end of the constructor.
            auto* rows = new db::RecordsetObject(fk);
            rows->setSource(f.source);
            rows->setActiveConnection(cnn);
            rows->Open();
            fk->setRSource(rows);
            editor = fk;
            break;
        }
        default: {
            auto* line = new QLineEdit(this);
            line->setMinimumHeight(widgets::kTouchSize);
            // Flag and Reference have their own cases above, so what is not Text here is Number or
            // Money.
            if (f.kind != FieldDef::Text)
                line->setAlignment(Qt::AlignRight);
            editor = line;
            break;
        }
        }
        // The object name keeps the definition's spelling while the map key is lower-cased: column
        // "Codigo" gives "txtCodigo" and the key "codigo". Columns that differ only in case would
        // share one entry.
        editor->setObjectName(QStringLiteral("txt") + f.column);
        m_editors.insert(f.column.toLower(), editor);
        form->addRow(f.caption, editor);
    }
    if (!m_def.commands.isEmpty()) {
        auto* commands = new QHBoxLayout;
        for (const EditorCommand& c : m_def.commands) {
            auto* b = new widgets::TouchButton(c.caption, this);
            b->setObjectName(c.name);
            b->setMinimumSize(140, widgets::kTouchSize);
            commands->addWidget(b);
            // The lambda keeps its own copy of the function. A definition must set `run`, as
            // calling an empty std::function throws.
            const auto run = c.run;
            connect(b, &QPushButton::clicked, this, [this, run] { run(*this); });
        }
        commands->addStretch(1);
        column->addLayout(commands);
    }
    widgets::TouchButton* ok = addAcceptStrip(*this, *column);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    // Has to come last: it looks up the widgets filed above.
    showRecord();
}

QWidget* RecordEditor::editorOf(const QString& column) const
{
    // An unknown column gives nullptr, which the callers' qobject_casts pass on as "no such
    // widget".
    return m_editors.value(column.toLower());
}

void RecordEditor::showRecord()
{
    if (!m_record)
        return;
    for (const FieldDef& f : m_def.fields) {
        const QVariant v = m_record->FieldbyName(f.column);
        QWidget* w = editorOf(f.column);
        if (auto* box = qobject_cast<QCheckBox*>(w))
            box->setChecked(v.toBool());
        else if (auto* fk = qobject_cast<widgets::eFKField*>(w))
            fk->setValue(qobject_cast<entities::Entity*>(m_record) ? qobject_cast<entities::Entity*>(m_record)->referenceKey(f.column)
                                                                   : v.toLongLong());
        else if (auto* line = qobject_cast<QLineEdit*>(w))
            line->setText(f.kind == FieldDef::Money ? moneyText(v) : v.toString());
    }
}

// Stops at the first field that fails, in the order of the definition, and leaves the record
// untouched.
bool RecordEditor::checkFields()
{
    const auto refuse = [this](QWidget* w, const QString& text) {
        ui::msgBox(this, text, ui::Icon::Warning, ui::Buttons::Ok, kTitle);
        if (w)
            w->setFocus();
        return false;
    };
    for (const FieldDef& f : m_def.fields) {
        QWidget* w = editorOf(f.column);
        auto* line = qobject_cast<QLineEdit*>(w);
        if (!f.requiredText.isEmpty()) {
            const auto* fk = qobject_cast<widgets::eFKField*>(w);
            // A reference counts as empty with a key of 0 or less, a text with nothing but blanks.
            // A check box is never empty, so requiredText does nothing for a Flag.
            if ((fk && fk->Value() <= 0) || (line && line->text().trimmed().isEmpty()))
                return refuse(w, f.requiredText);
        }
        // An optional number left blank passes here, and save() then stores it as zero.
        if (!line || (f.kind != FieldDef::Money && f.kind != FieldDef::Number) || line->text().trimmed().isEmpty())
            continue;
        QString why;
        std::optional<double> number;
        if (f.kind == FieldDef::Money) {
            // The double serves only the test for below zero; save() parses the text again, so the
            // stored amount does not pass through it.
            if (const std::optional<Currency> amount = core::typedAmount(line->text(), &why))
                number = amount->toDouble();
        } else {
            number = core::typedDouble(line->text(), &why);
        }
        if (!number)
            return refuse(line, why);
        // Applies to Number as well as Money. The caption loses a final colon inside the question:
        // "Precio:" is quoted as «Precio».
        if (f.askBelowZero && *number < 0
            && ui::msgBox(this,
                          QStringLiteral("El valor de «%1» es menor que cero. ¿Está seguro que desea continuar?")
                              .arg(f.caption.chopped(f.caption.endsWith(QLatin1Char(':')) ? 1 : 0)),
                          ui::Icon::Question, ui::Buttons::YesNo, kTitle, 2)
                   != ui::Answer::Yes) {
            line->setFocus();
            return false;
        }
    }
    return true;
}

bool RecordEditor::save()
{
    if (!m_record || !m_cnn)
        return false;
    auto* entity = qobject_cast<entities::Entity*>(m_record);
    QString code;
    if (!m_def.codeColumn.isEmpty()) {
        // A code column without a line edit among the fields ends here too, as an empty code. A
        // definition without a code must therefore clear codeColumn, whose default is "Codigo".
        auto* box = qobject_cast<QLineEdit*>(editorOf(m_def.codeColumn));
        code = box ? box->text().trimmed() : QString();
        if (code.isEmpty()) {
            ui::msgBox(this, QStringLiteral("Indique el código."), ui::Icon::Warning, ui::Buttons::Ok, kTitle);
            if (box)
                box->setFocus();
            return false;
        }
    }
    if (!checkFields())
        return false;
    // From here the record itself changes. If storing fails, it keeps these values, and the next
    // attempt writes the fields over them.
    for (const FieldDef& f : m_def.fields) {
        QWidget* w = editorOf(f.column);
        if (auto* box = qobject_cast<QCheckBox*>(w)) {
            m_record->setFieldbyName(f.column, box->isChecked() ? 1 : 0);
        } else if (auto* fk = qobject_cast<widgets::eFKField*>(w)) {
            if (entity)
                entity->setReferenceKey(f.column, fk->Value());
        } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            const QString text = line->text().trimmed();
            // The fallbacks to zero serve blank fields only, since checkFields() has refused text
            // that does not parse.
            if (f.kind == FieldDef::Money)
                m_record->setFieldbyName(f.column, QVariant::fromValue(core::typedAmount(text).value_or(Currency())));
            else if (f.kind == FieldDef::Number)
                m_record->setFieldbyName(f.column, core::typedDouble(text).value_or(0.0));
            else
                m_record->setFieldbyName(f.column, f.column.compare(m_def.codeColumn, Qt::CaseInsensitive) == 0 ? code : text);
        }
    }
    // Written after the fields, so a fixed value wins over a field of the same column.
    for (auto it = m_def.fixed.cbegin(); it != m_def.fixed.cend(); ++it)
        m_record->setFieldbyName(it.key(), it.value());
    m_record->setADOCnn(m_cnn);

    QString refusal;
    {
        // The braces end the life of tx before a refusal is shown, so the message box does not
        // wait for the person inside the transaction.
        db::Transaction tx(*m_cnn);
        bool ok = tx.ok();
        if (ok && !m_def.codeColumn.isEmpty()) {
            // The record's own key is left out, so storing it again under an unchanged code is no
            // duplicate. Table and column are put into the text because placeholders bind values
            // only.
            const auto taken = m_cnn->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND Sys_PK <> ?")
                                                 .arg(m_record->tbName, m_def.codeColumn),
                                             {code, m_record->keyValue()});
            ok = taken.has_value();
            if (ok && taken->toLongLong() > 0)
                refusal = m_def.duplicateText;
        }
        if (ok && refusal.isEmpty()) {
            // Each step runs only if the one before succeeded. The change mark is made before the
            // commit, so it belongs to the same transaction as the record.
            ok = m_record->Update() && settings::markCatalogueChanged(*m_cnn) && tx.commit();
            if (!ok)
                refusal = m_record->lastErrDescrip.isEmpty() ? m_cnn->lastErrorText() : m_record->lastErrDescrip;
        } else if (!ok) {
            refusal = m_cnn->lastErrorText();
        }
    }
    if (!refusal.isEmpty()) {
        ui::msgBox(this, refusal, ui::Icon::Warning, ui::Buttons::Ok, kTitle);
        return false;
    }
    // Never set back to false: once a save has worked, saved() stays true even if the dialog is
    // cancelled afterwards.
    m_saved = true;
    return true;
}

} // namespace catalogkit
