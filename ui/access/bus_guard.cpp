/*
 * Stands a D-Bus virtual object in front of the handler Qt's AT-SPI bridge registers for its
 * accessible objects. A call naming an unlisted method or property, or carrying arguments of
 * another signature, then gets an error reply instead of reaching the bridge.
 * GuardAccessibilityBus makes a GuardInstaller; whenever accessibility turns active it queues
 * Install, which takes Qt's handler off the bridge's connection and registers a Guard wrapping it.
 * The Guard checks each call against the Methods, Properties and PropertiesMethods tables, answers
 * GetAll, some GetBoundedRanges calls and what AnswerInScreenPixels takes, and forwards the rest
 * to Qt's handler.
 */
#include "bus_guard.h"

#include "screen_extents.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QGuiApplication>
#include <QPointer>
#include <algorithm>
#include <iterator>
#include <string_view>

namespace norvane::ui {
namespace {

// Qt's bridge serves every accessible object under this path, as the path, a slash and the
// object's accessible id (QAccessible::uniqueId) in decimal, or "root" for the application; it
// talks to the AT-SPI bus through the connection it names "a11y". Both are Qt's own choices, the
// same from Qt 5 to Qt 6.8. Should either change, nothing is guarded and Qt answers alone.
constexpr char ObjectsPath[] = "/org/a11y/atspi/accessible";
// Install looks the connection up by this name; with no such connection it finds no handler and
// installs nothing.
constexpr char BridgeConnection[] = "a11y";
// The path PathOf gives for a missing or invalid object, such as a null parent.
constexpr char NullPath[] = "/org/a11y/atspi/null";

constexpr std::string_view PropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr std::string_view AccessibleInterface = "org.a11y.atspi.Accessible";
constexpr std::string_view ApplicationInterface = "org.a11y.atspi.Application";
constexpr std::string_view TextInterface = "org.a11y.atspi.Text";
// Methods lists nothing of this interface, so handleMessage refuses every method call on it as
// unknown; only its properties pass.
constexpr std::string_view ValueInterface = "org.a11y.atspi.Value";

// The methods of the AT-SPI interfaces Qt's bridge serves (Selection in later Qts), with the
// signatures of their arguments, as at-spi2-core's interface descriptions give them.
struct Method {
    std::string_view interface;
    std::string_view member;
    // The D-Bus signature of the call's arguments, compared as exact text with the message's; an
    // empty one means no arguments.
    std::string_view signature;
};

// Searched front to back, so a second row for the same interface and member never takes effect.
// Every interface here also needs a row in Properties, because Serves decides by that table alone,
// and calls of an interface it lacks bypass every check.
constexpr Method Methods[] = {
    {AccessibleInterface, "GetChildAtIndex", "i"},
    {AccessibleInterface, "GetChildren", ""},
    {AccessibleInterface, "GetIndexInParent", ""},
    {AccessibleInterface, "GetRelationSet", ""},
    {AccessibleInterface, "GetRole", ""},
    {AccessibleInterface, "GetRoleName", ""},
    {AccessibleInterface, "GetLocalizedRoleName", ""},
    {AccessibleInterface, "GetState", ""},
    {AccessibleInterface, "GetAttributes", ""},
    {AccessibleInterface, "GetApplication", ""},
    {AccessibleInterface, "GetInterfaces", ""},
    {ApplicationInterface, "GetLocale", "u"},
    {ApplicationInterface, "GetApplicationBusAddress", ""},
    {"org.a11y.atspi.Component", "Contains", "iiu"},
    {"org.a11y.atspi.Component", "GetAccessibleAtPoint", "iiu"},
    {"org.a11y.atspi.Component", "GetExtents", "u"},
    {"org.a11y.atspi.Component", "GetPosition", "u"},
    {"org.a11y.atspi.Component", "GetSize", ""},
    {"org.a11y.atspi.Component", "GetLayer", ""},
    {"org.a11y.atspi.Component", "GetMDIZOrder", ""},
    {"org.a11y.atspi.Component", "GrabFocus", ""},
    {"org.a11y.atspi.Component", "GetAlpha", ""},
    {"org.a11y.atspi.Component", "SetExtents", "iiiiu"},
    {"org.a11y.atspi.Component", "SetPosition", "iiu"},
    {"org.a11y.atspi.Component", "SetSize", "ii"},
    {"org.a11y.atspi.Component", "ScrollTo", "u"},
    {"org.a11y.atspi.Component", "ScrollToPoint", "uii"},
    {"org.a11y.atspi.Action", "GetDescription", "i"},
    {"org.a11y.atspi.Action", "GetName", "i"},
    {"org.a11y.atspi.Action", "GetLocalizedName", "i"},
    {"org.a11y.atspi.Action", "GetKeyBinding", "i"},
    {"org.a11y.atspi.Action", "GetActions", ""},
    {"org.a11y.atspi.Action", "DoAction", "i"},
    {TextInterface, "GetStringAtOffset", "iu"},
    {TextInterface, "GetText", "ii"},
    {TextInterface, "SetCaretOffset", "i"},
    {TextInterface, "GetTextBeforeOffset", "iu"},
    {TextInterface, "GetTextAtOffset", "iu"},
    {TextInterface, "GetTextAfterOffset", "iu"},
    {TextInterface, "GetCharacterAtOffset", "i"},
    {TextInterface, "GetAttributeValue", "is"},
    {TextInterface, "GetAttributes", "i"},
    {TextInterface, "GetDefaultAttributes", ""},
    {TextInterface, "GetCharacterExtents", "iu"},
    {TextInterface, "GetOffsetAtPoint", "iiu"},
    {TextInterface, "GetNSelections", ""},
    {TextInterface, "GetSelection", "i"},
    {TextInterface, "AddSelection", "ii"},
    {TextInterface, "RemoveSelection", "i"},
    {TextInterface, "SetSelection", "iii"},
    {TextInterface, "GetRangeExtents", "iiu"},
    {TextInterface, "GetBoundedRanges", "iiiiuuu"},
    {TextInterface, "GetAttributeRun", "ib"},
    {TextInterface, "GetDefaultAttributeSet", ""},
    {TextInterface, "ScrollSubstringTo", "iiu"},
    {TextInterface, "ScrollSubstringToPoint", "iiuii"},
    {"org.a11y.atspi.EditableText", "SetTextContents", "s"},
    {"org.a11y.atspi.EditableText", "InsertText", "isi"},
    {"org.a11y.atspi.EditableText", "CopyText", "ii"},
    {"org.a11y.atspi.EditableText", "CutText", "ii"},
    {"org.a11y.atspi.EditableText", "DeleteText", "ii"},
    {"org.a11y.atspi.EditableText", "PasteText", "i"},
    {"org.a11y.atspi.Table", "GetAccessibleAt", "ii"},
    {"org.a11y.atspi.Table", "GetIndexAt", "ii"},
    {"org.a11y.atspi.Table", "GetRowAtIndex", "i"},
    {"org.a11y.atspi.Table", "GetColumnAtIndex", "i"},
    {"org.a11y.atspi.Table", "GetRowDescription", "i"},
    {"org.a11y.atspi.Table", "GetColumnDescription", "i"},
    {"org.a11y.atspi.Table", "GetRowExtentAt", "ii"},
    {"org.a11y.atspi.Table", "GetColumnExtentAt", "ii"},
    {"org.a11y.atspi.Table", "GetRowHeader", "i"},
    {"org.a11y.atspi.Table", "GetColumnHeader", "i"},
    {"org.a11y.atspi.Table", "GetSelectedRows", ""},
    {"org.a11y.atspi.Table", "GetSelectedColumns", ""},
    {"org.a11y.atspi.Table", "IsRowSelected", "i"},
    {"org.a11y.atspi.Table", "IsColumnSelected", "i"},
    {"org.a11y.atspi.Table", "IsSelected", "ii"},
    {"org.a11y.atspi.Table", "AddRowSelection", "i"},
    {"org.a11y.atspi.Table", "AddColumnSelection", "i"},
    {"org.a11y.atspi.Table", "RemoveRowSelection", "i"},
    {"org.a11y.atspi.Table", "RemoveColumnSelection", "i"},
    {"org.a11y.atspi.Table", "GetRowColumnExtentsAtIndex", "i"},
    {"org.a11y.atspi.TableCell", "GetRowColumnSpan", ""},
    {"org.a11y.atspi.TableCell", "GetColumnHeaderCells", ""},
    {"org.a11y.atspi.TableCell", "GetRowHeaderCells", ""},
    {"org.a11y.atspi.Selection", "GetSelectedChild", "i"},
    {"org.a11y.atspi.Selection", "SelectChild", "i"},
    {"org.a11y.atspi.Selection", "DeselectSelectedChild", "i"},
    {"org.a11y.atspi.Selection", "IsChildSelected", "i"},
    {"org.a11y.atspi.Selection", "SelectAll", ""},
    {"org.a11y.atspi.Selection", "ClearSelection", ""},
    {"org.a11y.atspi.Selection", "DeselectChild", "i"},
};

// The properties of the same interfaces: their types, and whether a client may set them.
struct Property {
    std::string_view interface;
    std::string_view name;
    std::string_view signature;
    // Only Set reads this; Get and GetAll answer read-only properties alike.
    bool writable = false;
};

// Besides deciding which properties exist, this table decides which interfaces are guarded at all
// (see Serves). Only Application.Id and Value.CurrentValue may be set.
constexpr Property Properties[] = {
    {AccessibleInterface, "version", "u"},
    {AccessibleInterface, "Name", "s"},
    {AccessibleInterface, "Description", "s"},
    {AccessibleInterface, "Parent", "(so)"},
    {AccessibleInterface, "ChildCount", "i"},
    {AccessibleInterface, "Locale", "s"},
    {AccessibleInterface, "AccessibleId", "s"},
    {AccessibleInterface, "HelpText", "s"},
    {ApplicationInterface, "ToolkitName", "s"},
    {ApplicationInterface, "Version", "s"},
    {ApplicationInterface, "ToolkitVersion", "s"},
    {ApplicationInterface, "AtspiVersion", "s"},
    {ApplicationInterface, "InterfaceVersion", "u"},
    {ApplicationInterface, "Id", "i", true},
    {"org.a11y.atspi.Component", "version", "u"},
    {"org.a11y.atspi.Action", "version", "u"},
    {"org.a11y.atspi.Action", "NActions", "i"},
    {TextInterface, "version", "u"},
    {TextInterface, "CharacterCount", "i"},
    {TextInterface, "CaretOffset", "i"},
    {"org.a11y.atspi.EditableText", "version", "u"},
    {ValueInterface, "version", "u"},
    {ValueInterface, "MinimumValue", "d"},
    {ValueInterface, "MaximumValue", "d"},
    {ValueInterface, "MinimumIncrement", "d"},
    {ValueInterface, "CurrentValue", "d", true},
    {ValueInterface, "Text", "s"},
    {"org.a11y.atspi.Table", "version", "u"},
    {"org.a11y.atspi.Table", "NRows", "i"},
    {"org.a11y.atspi.Table", "NColumns", "i"},
    {"org.a11y.atspi.Table", "Caption", "(so)"},
    {"org.a11y.atspi.Table", "Summary", "(so)"},
    {"org.a11y.atspi.Table", "NSelectedRows", "i"},
    {"org.a11y.atspi.Table", "NSelectedColumns", "i"},
    {"org.a11y.atspi.TableCell", "version", "u"},
    {"org.a11y.atspi.TableCell", "ColumnSpan", "i"},
    {"org.a11y.atspi.TableCell", "Position", "(ii)"},
    {"org.a11y.atspi.TableCell", "RowSpan", "i"},
    {"org.a11y.atspi.TableCell", "Table", "(so)"},
    {"org.a11y.atspi.Selection", "version", "u"},
    {"org.a11y.atspi.Selection", "NSelectedChildren", "i"},
};

// The methods of org.freedesktop.DBus.Properties. Qt's bridge reads a property's interface and
// name from the arguments without counting them.
constexpr Method PropertiesMethods[] = {
    {PropertiesInterface, "Get", "ss"},
    {PropertiesInterface, "Set", "ssv"},
    {PropertiesInterface, "GetAll", "s"},
};

bool Is(const QString& text, std::string_view name) {
    // Exact and case-sensitive; the view is passed with its length because a string_view need not
    // end in a null.
    return text == QLatin1String(name.data(), static_cast<qsizetype>(name.size()));
}

// Whether Qt's bridge takes calls of `interface` (and reads their arguments).
bool Serves(const QString& interface) {
    // An interface counts as served when any Properties row names it;
    // org.freedesktop.DBus.Properties itself has no row, which is why handleMessage tests for it
    // first.
    return std::any_of(std::begin(Properties), std::end(Properties),
                       [&](const Property& p) { return Is(interface, p.interface); });
}

const Method* FindMethod(const QString& interface, const QString& member) {
    const auto found = std::find_if(std::begin(Methods), std::end(Methods), [&](const Method& m) {
        return Is(interface, m.interface) && Is(member, m.member);
    });
    // Null when the pair is not listed, which handleMessage turns into an UnknownMethod error.
    return found != std::end(Methods) ? found : nullptr;
}

const Property* FindProperty(const QString& interface, const QString& name) {
    const auto found =
        std::find_if(std::begin(Properties), std::end(Properties), [&](const Property& p) {
            return Is(interface, p.interface) && Is(name, p.name);
        });
    // Null when the pair is not listed; PropertyCall answers that with InvalidArgs.
    return found != std::end(Properties) ? found : nullptr;
}

// An object as AT-SPI names it: the bus name it is served on and its path, the struct (so).
struct ObjectReference {
    QString service;
    QDBusObjectPath path;
};

// A stretch of text as Text.GetBoundedRanges returns it: the struct (iisv).
struct TextRange {
    int start = 0;
    int end = 0;
    QString contents;
    QDBusVariant value;
};

// Writes the members in the order of the signature (so); the reader below must take them in the
// same order, or the struct decodes into the wrong fields.
QDBusArgument& operator<<(QDBusArgument& argument, const ObjectReference& o) {
    argument.beginStructure();
    argument << o.service << o.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ObjectReference& o) {
    argument.beginStructure();
    argument >> o.service >> o.path;
    argument.endStructure();
    return argument;
}

// Writes (iisv) in signature order. qDBusRegisterMetaType needs both directions to register the
// type, even though the Guard only ever sends empty lists.
QDBusArgument& operator<<(QDBusArgument& argument, const TextRange& r) {
    argument.beginStructure();
    argument << r.start << r.end << r.contents << r.value;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TextRange& r) {
    argument.beginStructure();
    argument >> r.start >> r.end >> r.contents >> r.value;
    argument.endStructure();
    return argument;
}

} // namespace
} // namespace norvane::ui

// Outside the namespaces, where the macro must stand; QVariant::fromValue and
// qDBusRegisterMetaType need these declarations.
Q_DECLARE_METATYPE(norvane::ui::ObjectReference)
Q_DECLARE_METATYPE(norvane::ui::TextRange)

namespace norvane::ui {
namespace {

// Maps a path of the bridge back to its object. After the prefix /org/a11y/atspi/accessible/, root
// gives the application and 42 gives the object whose id is 42. A path without the prefix, the
// bare path without a trailing slash, an id that is not a decimal unsigned number, or an id whose
// object is gone or invalid gives null.
QAccessibleInterface* ObjectAt(const QString& path) {
    const QString prefix = QLatin1String(ObjectsPath) + u'/';
    if (!path.startsWith(prefix)) {
        return nullptr;
    }
    const QStringView id = QStringView(path).mid(prefix.size());
    if (id == u"root") {
        return QAccessible::queryAccessibleInterface(qApp);
    }
    bool ok = false;
    const QAccessible::Id number = id.toUInt(&ok);
    QAccessibleInterface* object = ok ? QAccessible::accessibleInterface(number) : nullptr;
    // An id may outlive its object, so validity is checked before the interface is used.
    return object != nullptr && object->isValid() ? object : nullptr;
}

// The path Qt's bridge serves `object` under, as it names it.
QString PathOf(QAccessibleInterface* object) {
    // Inverse of ObjectAt, used for the Parent property that GetAll gives.
    if (object == nullptr || !object->isValid()) {
        return QLatin1String(NullPath);
    }
    // The application is served as root, never under its numeric id.
    if (object->role() == QAccessible::Application) {
        return QLatin1String(ObjectsPath) + QLatin1String("/root");
    }
    return QLatin1String(ObjectsPath) + u'/' + QString::number(QAccessible::uniqueId(object));
}

// Qt's handler of the game's objects, behind one that answers every call: see bus_guard.h.
class Guard final : public QDBusVirtualObject {
public:
    // m_qt is a guarded pointer: once Qt's handler is deleted, the Guard introspects to nothing
    // and handles no message.
    Guard(QDBusVirtualObject* qt, QObject* parent) : QDBusVirtualObject(parent), m_qt(qt) {}

    QString introspect(const QString& path) const override {
        return m_qt != nullptr ? m_qt->introspect(path) : QString();
    }

    // Routes each call: Properties calls go to PropertyCall, and interfaces missing from
    // Properties pass to Qt unchecked. For a listed interface, an unlisted member or another
    // argument signature is refused; then a few calls are answered here and the rest go to Qt.
    // Every refusal and answer returns true, so the message counts as handled.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (m_qt == nullptr) {
            return false;
        }
        // Tested first, because Serves would not count this interface and its calls would reach Qt
        // unchecked.
        if (Is(message.interface(), PropertiesInterface)) {
            return PropertyCall(message, connection);
        }
        if (!Serves(message.interface())) {
            return m_qt->handleMessage(message, connection); // Qt's bridge reads none of it
        }
        const Method* method = FindMethod(message.interface(), message.member());
        if (method == nullptr) {
            return Refuse(
                connection, message, QDBusError::UnknownMethod,
                QStringLiteral("%1 has no method %2").arg(message.interface(), message.member()));
        }
        // For example, GetChildAtIndex sent with u instead of i is refused with a text naming both
        // signatures.
        if (!Takes(*method, message)) {
            return Refuse(connection, message, QDBusError::InvalidArgs,
                          QStringLiteral("%1.%2 takes (%3), not (%4)")
                              .arg(message.interface(), message.member(),
                                   QLatin1String(method->signature.data(),
                                                 static_cast<qsizetype>(method->signature.size())),
                                   message.signature()));
        }
        QAccessibleInterface* object = ObjectAt(message.path());
        // A path naming no live object skips the answers given here and still goes to Qt.
        if (object != nullptr) {
            // Reached only with the signature already checked as iiiiuuu; an object without a text
            // interface, or a Qt that can send its own ranges, leaves the call to Qt.
            if (Is(message.interface(), TextInterface) &&
                Is(message.member(), "GetBoundedRanges") && object->textInterface() != nullptr &&
                !QtSendsRanges()) {
                // The ranges Qt's bridge means to send: it finds none.
                return Reply(connection, message, {QVariant::fromValue(QList<TextRange>())});
            }
            // True means the call was answered there; otherwise it falls through to Qt.
            if (AnswerInScreenPixels(*object, message, connection, *m_qt)) {
                return true;
            }
        }
        return m_qt->handleMessage(message, connection);
    }

private:
    // Qt 6.4's bridge answers GetBoundedRanges in a type it never registers with D-Bus, so the
    // answer is never sent. A Qt that registers it answers itself.
    static bool QtSendsRanges() {
        // Looks the list type up under either name; a type the meta-type system knows but without
        // a D-Bus signature counts as not sent.
        for (const char* name : {"QSpiTextRangeList", "QList<QSpiTextRange>"}) {
            const QMetaType type = QMetaType::fromName(name);
            if (type.isValid() && QDBusMetaType::typeToSignature(type) != nullptr) {
                return true;
            }
        }
        return false;
    }

    static bool Takes(const Method& method, const QDBusMessage& message) {
        // Exact text equality, so there is no conversion between argument types, and extra or
        // missing arguments fail too.
        return Is(message.signature(), method.signature);
    }

    // Get, Set and GetAll of the AT-SPI interfaces' properties.
    bool PropertyCall(const QDBusMessage& message, const QDBusConnection& connection) {
        // The interface is already known to be Properties, so the member alone picks the row.
        const Method* method =
            std::find_if(std::begin(PropertiesMethods), std::end(PropertiesMethods),
                         [&](const Method& m) { return Is(message.member(), m.member); });
        if (method == std::end(PropertiesMethods)) {
            return Refuse(
                connection, message, QDBusError::UnknownMethod,
                QStringLiteral("%1 has no method %2").arg(message.interface(), message.member()));
        }
        // After this check, in[0], in[1] and, for Set, in[2] exist, so the indexing below stays in
        // range.
        if (!Takes(*method, message)) {
            return Refuse(connection, message, QDBusError::InvalidArgs,
                          QStringLiteral("%1.%2 takes other arguments than (%3)")
                              .arg(message.interface(), message.member(), message.signature()));
        }
        const QVariantList in = message.arguments();
        // The first argument names the interface whose property is meant, not the interface of the
        // call.
        const QString interface = in[0].toString();
        QAccessibleInterface* object = ObjectAt(message.path());
        // GetAll is answered here and never forwarded, even for an interface outside the tables,
        // which gets an empty map.
        if (Is(message.member(), "GetAll")) {
            if (object == nullptr) {
                return Refuse(connection, message, QDBusError::UnknownObject,
                              QStringLiteral("No object at %1").arg(message.path()));
            }
            return Reply(connection, message, {AllProperties(*object, interface, connection)});
        }
        if (!Serves(interface)) {
            return m_qt->handleMessage(message, connection); // Qt's bridge answers no such thing
        }
        const QString name = in[1].toString();
        const Property* property = FindProperty(interface, name);
        if (property == nullptr) {
            return Refuse(connection, message, QDBusError::InvalidArgs,
                          QStringLiteral("%1 has no property %2").arg(interface, name));
        }
        if (Is(message.member(), "Set")) {
            if (!property->writable) {
                return Refuse(connection, message, QDBusError::PropertyReadOnly,
                              QStringLiteral("%1.%2 cannot be set").arg(interface, name));
            }
            // The value arrives wrapped as a variant, and its own type is compared with the
            // property's, so setting CurrentValue with the integer 5 (i against d) is refused.
            const QVariant value = qvariant_cast<QDBusVariant>(in[2]).variant();
            const char* type = QDBusMetaType::typeToSignature(value.metaType());
            if (type == nullptr || !Is(QLatin1String(type), property->signature)) {
                return Refuse(connection, message, QDBusError::InvalidArgs,
                              QStringLiteral("%1.%2 is of another type").arg(interface, name));
            }
            // Kept so that GetAll can report it; the call still goes on to Qt below.
            if (Is(interface, ApplicationInterface) && Is(name, "Id")) {
                m_applicationId = value.toInt();
            }
        }
        // Get, and any Set that passed every check, are answered by Qt.
        return m_qt->handleMessage(message, connection);
    }

    // Every property of `interface` that Qt's bridge gives `object`, as Get gives each.
    QVariantMap AllProperties(QAccessibleInterface& object, const QString& interface,
                              const QDBusConnection& connection) const {
        // Only these properties are given, each with the type its Properties row states. An
        // interface with no branch here, an Application request on a non-application object, or an
        // object lacking the text or value interface yields an empty map.
        QVariantMap all;
        if (Is(interface, AccessibleInterface)) {
            // Parent is a (so) reference made of this connection's unique name and PathOf, so an
            // object without a valid parent points at NullPath.
            const QString parentPath = PathOf(object.parent());
            all.insert(QStringLiteral("Name"), object.text(QAccessible::Name));
            all.insert(QStringLiteral("Description"), object.text(QAccessible::Description));
            all.insert(QStringLiteral("Parent"),
                       QVariant::fromValue(
                           ObjectReference{connection.baseService(), QDBusObjectPath(parentPath)}));
            all.insert(QStringLiteral("ChildCount"), object.childCount());
        } else if (Is(interface, ApplicationInterface) &&
                   object.role() == QAccessible::Application) {
            all.insert(QStringLiteral("ToolkitName"), QStringLiteral("Qt"));
            // qVersion() is the Qt the program runs on, not the one it was built with.
            all.insert(QStringLiteral("Version"), QLatin1String(qVersion()));
            all.insert(QStringLiteral("Id"), m_applicationId);
        } else if (Is(interface, TextInterface) && object.textInterface() != nullptr) {
            all.insert(QStringLiteral("CharacterCount"), object.textInterface()->characterCount());
            all.insert(QStringLiteral("CaretOffset"), object.textInterface()->cursorPosition());
        } else if (Is(interface, ValueInterface) && object.valueInterface() != nullptr) {
            const QAccessibleValueInterface& value = *object.valueInterface();
            all.insert(QStringLiteral("MinimumValue"), value.minimumValue().toDouble());
            all.insert(QStringLiteral("MaximumValue"), value.maximumValue().toDouble());
            all.insert(QStringLiteral("MinimumIncrement"), value.minimumStepSize().toDouble());
            all.insert(QStringLiteral("CurrentValue"), value.currentValue().toDouble());
        }
        return all;
    }

    static bool Reply(const QDBusConnection& connection, const QDBusMessage& message,
                      const QVariantList& out) {
        // Returns true so that handleMessage reports the message as handled and Qt never sees it.
        connection.send(message.createReply(out));
        return true;
    }

    static bool Refuse(const QDBusConnection& connection, const QDBusMessage& message,
                       QDBusError::ErrorType error, const QString& why) {
        // An error reply ends the call; Qt's bridge never sees it.
        connection.send(message.createErrorReply(error, why));
        return true;
    }

    QPointer<QDBusVirtualObject> m_qt;
    int m_applicationId = 0; // what the registry set, as Qt's bridge keeps it too
};

// Puts a Guard in front of Qt's handler each time the bridge starts serving.
class GuardInstaller final : public QObject, public QAccessible::ActivationObserver {
public:
    // Parented to the application, which deletes it at exit. If accessibility is already active,
    // no activation change will come, so it installs now.
    GuardInstaller() : QObject(qApp) {
        QAccessible::installActivationObserver(this);
        if (QAccessible::isActive()) {
            InstallSoon();
        }
    }
    ~GuardInstaller() override { QAccessible::removeActivationObserver(this); }

    // A switch to inactive changes nothing: the Guard stays registered.
    void accessibilityActiveChanged(bool active) override {
        if (active) {
            InstallSoon();
        }
    }

private:
    // The bridge registers its handler right after it has told the observers that it is active.
    void InstallSoon() {
        // Queued, so Install runs once control is back in the event loop, after the bridge has
        // registered; run at once, it would find no handler and install nothing.
        QMetaObject::invokeMethod(this, &GuardInstaller::Install, Qt::QueuedConnection);
    }

    void Install() {
        QDBusConnection bus{QLatin1String(BridgeConnection)};
        const QString path = QLatin1String(ObjectsPath);
        // A registered object that is not a virtual object yields null and is left alone.
        auto* qt = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(path));
        // Seeing its own Guard means the bus is still guarded from an earlier activation.
        if (qt == nullptr || qt == m_guard) {
            return;
        }
        // The types must be known to D-Bus before a Guard first replies with them.
        qDBusRegisterMetaType<ObjectReference>();
        qDBusRegisterMetaType<TextRange>();
        qDBusRegisterMetaType<QList<TextRange>>();
        // One path holds one object, so Qt's handler is unregistered before the Guard takes its
        // place; the previous Guard, which wraps an older handler, is deleted.
        bus.unregisterObject(path);
        delete m_guard;
        m_guard = new Guard(qt, this);
        // Should the Guard fail to register, Qt's own handler goes back so that the bridge keeps
        // serving.
        if (!bus.registerVirtualObject(path, m_guard, QDBusConnection::SubPath)) {
            bus.registerVirtualObject(path, qt, QDBusConnection::SubPath);
        }
    }

    // Null until the first install.
    QPointer<Guard> m_guard;
};

} // namespace

void GuardAccessibilityBus() {
    // Needs the QApplication to exist first, since it becomes the installer's parent.
    new GuardInstaller; // owned by the application
}

} // namespace norvane::ui
