/*
 * Finds a method by name through Qt's meta-object data and calls it with arguments converted to
 * its parameter types. callByName walks the candidates; for each one that fits, prepare builds
 * typed copies in a local list, and a failed conversion moves on to the next candidate. The call
 * works on raw pointers into those copies, which is why they live until the results have been read
 * back through handBack.
 */
#include "framework/core/CallByName.h"

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaType>

#include <vector>

namespace core {
namespace {

QMetaType parameterType(const QMetaMethod& m, int index)
{
    // Only needed when the method itself carries no valid metatype: the bare name is then looked
    // up, so "QString&" becomes "QString".
    QByteArray name = m.parameterTypeName(index);
    if (name.endsWith('&'))
        name.chop(1);
    if (name.startsWith("const "))
        name.remove(0, 6);
    const QMetaType t = m.parameterMetaType(index);
    return t.isValid() ? t : QMetaType::fromName(name);
}

// The argument as a value of the parameter's type, in a QVariant that owns it.
bool prepare(const QVariant& given, QMetaType type, QVariant* stored)
{
    if (type == QMetaType::fromType<QVariant>()) {
        *stored = QVariant::fromValue(given);
        return true;
    }
    if (type.flags().testFlag(QMetaType::PointerToQObject)) {
        QObject* object = given.isValid() && !given.isNull() ? qvariant_cast<QObject*>(given) : nullptr;
        // An object of an unrelated class rules this candidate out; null is let through.
        if (object && type.metaObject() && !object->metaObject()->inherits(type.metaObject()))
            return false;
        *stored = QVariant(type, &object);
        return true;
    }
    QVariant v = given.isValid() ? given : QVariant(type);
    if (v.metaType() != type && !v.convert(type))
        return false;
    *stored = v;
    return true;
}

QVariant handBack(const QVariant& stored)
{
    if (stored.metaType() == QMetaType::fromType<QVariant>())
        return stored.value<QVariant>();
    if (stored.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return QVariant::fromValue(*static_cast<QObject* const*>(stored.constData()));
    return stored;
}

} // namespace

std::optional<QVariant> callByName(QObject* target, const QString& name, QVariantList& args)
{
    if (!target)
        return std::nullopt;
    const QMetaObject* mo = target->metaObject();
    // Inherited methods have the lower indexes, so counting down tries the most derived class
    // first.
    for (int i = mo->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() != QMetaMethod::Method && m.methodType() != QMetaMethod::Slot)
            continue;
        if (m.access() != QMetaMethod::Public || m.parameterCount() != args.size())
            continue;
        if (QString::fromLatin1(m.name()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QVariantList stored(args.size());
        bool ok = true;
        for (int p = 0; p < args.size() && ok; ++p)
            ok = prepare(args.at(p), parameterType(m, p), &stored[p]);
        if (!ok)
            continue;
        QVariant result;
        if (m.returnMetaType().isValid() && m.returnMetaType() != QMetaType::fromType<void>())
            result = QVariant(m.returnMetaType());
        // Slot 0 is for the result and parameter p sits at p + 1, so two arguments need three
        // slots.
        std::vector<void*> argv(args.size() + 1, nullptr);
        argv[0] = result.isValid() ? result.data() : nullptr;
        // data() detaches, so the method writes to its own copy and not to a value shared with
        // args.
        for (int p = 0; p < args.size(); ++p)
            argv[p + 1] = stored[p].data();
        QMetaObject::metacall(target, QMetaObject::InvokeMetaMethod, m.methodIndex(), argv.data());
        for (int p = 0; p < args.size(); ++p)
            if (m.parameterTypeName(p).endsWith('&') && !m.parameterTypeName(p).startsWith("const "))
                args[p] = handBack(stored.at(p));
        return result.isValid() ? handBack(result) : QVariant();
    }
    return std::nullopt;
}

std::optional<QVariant> callByName(QObject* target, const QString& name, QVariantList&& args)
{
    // A named list selects the overload above; values written back to it are dropped.
    QVariantList held = std::move(args);
    return callByName(target, name, held);
}

} // namespace core
