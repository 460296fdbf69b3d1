// SPDX-License-Identifier: GPL-3.0-or-later
#include "Moniteur.h"

#include <QSocketNotifier>

#include <libudev.h>

namespace manettes
{

namespace
{

// Reads a sysfs attribute of a device that may be null, because the input parent can be missing.
// The value is trimmed, since sysfs values end with a newline, and it is empty when the device or
// the attribute is absent.
QString attr(udev_device *d, const char *nom)
{
    const char *v = d ? udev_device_get_sysattr_value(d, nom) : nullptr;
    return v ? QString::fromUtf8(v).trimmed() : QString();
}
// Reads a udev property of the event device itself, untrimmed. Unlike attr there is no null check,
// so `d` must be a real device.
QString propriete(udev_device *d, const char *nom)
{
    const char *v = udev_device_get_property_value(d, nom);
    return v ? QString::fromUtf8(v) : QString();
}

// The player's device behind an event node, or nothing for a node the
// game leaves alone (keyboards, mice, touchpads, nodes without buttons).
std::optional<InfoPeripherique> decrire(udev *u, udev_device *d)
{
    // Only nodes whose sysname starts with "event" are kept. The input subsystem also lists the
    // parent inputN devices, which have no node, and other nodes of the same hardware, which would
    // report one device twice.
    const char *noeud = udev_device_get_devnode(d);
    const char *sysname = udev_device_get_sysname(d);
    if (!noeud || !sysname || std::strncmp(sysname, "event", 5) != 0)
        return std::nullopt;
    InfoPeripherique info;
    info.noeud = QString::fromUtf8(noeud);
    // The "input" parent holds name, phys, uniq and the ids. When it is missing, every attr is
    // empty and vendor and product parse to 0.
    udev_device *entree = udev_device_get_parent_with_subsystem_devtype(d, "input", nullptr);
    info.nom = attr(entree, "name");
    info.phys = attr(entree, "phys");
    info.serie = attr(entree, "uniq");
    // The ids are hexadecimal text: "054c" gives 0x054c. Unparsable or empty text gives 0.
    info.vendeur = quint16(attr(entree, "id/vendor").toUInt(nullptr, 16));
    info.produit = quint16(attr(entree, "id/product").toUInt(nullptr, 16));
    info.buzz = estBuzz(info.vendeur, info.produit, info.nom);
    const bool joystick = propriete(d, "ID_INPUT_JOYSTICK") == u"1";
    const bool clavierOuSouris = propriete(d, "ID_INPUT_KEYBOARD") == u"1" ||
                                 propriete(d, "ID_INPUT_MOUSE") == u"1" ||
                                 propriete(d, "ID_INPUT_TOUCHPAD") == u"1";
    // Button boxes that udev classes as nothing in particular still have
    // buttons in the joystick and gamepad ranges (BTN_MISC and above).
    const QString touches = attr(entree, "capabilities/key");
    // capabilities/key is a hexadecimal bitmask of key codes, and "0" means the device reports no
    // keys at all.
    const bool boutons = !touches.isEmpty() && touches != u"0";
    // A buzzer set is always kept. Otherwise the device is kept if udev calls it a joystick, or if
    // it has keys, is not a keyboard, mouse or touchpad, and has no ID_INPUT_KEY=1. A device with
    // keys and ID_INPUT_KEY=1 but no joystick flag is dropped.
    if (!info.buzz &&
        !(joystick || (boutons && !clavierOuSouris && propriete(d, "ID_INPUT_KEY") != u"1")))
        return std::nullopt;
    if (udev_device *hid = udev_device_get_parent_with_subsystem_devtype(d, "hid", nullptr)) {
        info.hid = QString::fromUtf8(udev_device_get_sysname(hid));
        // Its hidraw node, for the lights where the LED files are not ours.
        udev_enumerate *e = udev_enumerate_new(u);
        udev_enumerate_add_match_subsystem(e, "hidraw");
        // Matching on the HID parent limits the scan to hidraw nodes of this same device. Only the
        // first entry is used.
        udev_enumerate_add_match_parent(e, hid);
        udev_enumerate_scan_devices(e);
        udev_list_entry *l = udev_enumerate_get_list_entry(e);
        if (l)
            if (udev_device *r = udev_device_new_from_syspath(u, udev_list_entry_get_name(l))) {
                if (const char *n = udev_device_get_devnode(r))
                    info.hidraw = QString::fromUtf8(n);
                udev_device_unref(r);
            }
        // Unreferencing the enumeration also releases its list entries, so `l` is not used after
        // this.
        udev_enumerate_unref(e);
    }
    return info;
}

// Owns the udev context handed over by moniteurUdev, released in the destructor, and the netlink
// monitor that demarrer creates.
class MoniteurUdev : public MoniteurPeripheriques
{
  public:
    MoniteurUdev(udev *u, QObject *parent) : MoniteurPeripheriques(parent), udev_(u) {}
    ~MoniteurUdev() override
    {
        if (moniteur_)
            udev_monitor_unref(moniteur_);
        udev_unref(udev_);
    }

    void demarrer() override
    {
        // The monitor is enabled before the scan, so a device plugged in during the scan is not
        // missed, though it may then be reported twice. If netlink fails, the devices present are
        // still reported but no changes follow.
        moniteur_ = udev_monitor_new_from_netlink(udev_, "udev");
        if (moniteur_) {
            udev_monitor_filter_add_match_subsystem_devtype(moniteur_, "input", nullptr);
            if (udev_monitor_enable_receiving(moniteur_) == 0) {
                // The notifier is a child of this object and goes with it. The fd stays owned by
                // the udev monitor.
                auto *n = new QSocketNotifier(udev_monitor_get_fd(moniteur_), QSocketNotifier::Read,
                                              this);
                connect(n, &QSocketNotifier::activated, this, [this] { recevoir(); });
            }
        }
        udev_enumerate *e = udev_enumerate_new(udev_);
        udev_enumerate_add_match_subsystem(e, "input");
        udev_enumerate_scan_devices(e);
        for (udev_list_entry *l = udev_enumerate_get_list_entry(e); l;
             l = udev_list_entry_get_next(l)) {
            udev_device *d = udev_device_new_from_syspath(udev_, udev_list_entry_get_name(l));
            if (!d)
                continue;
            if (const auto info = decrire(udev_, d))
                emit apparu(*info);
            udev_device_unref(d);
        }
        udev_enumerate_unref(e);
    }

  private:
    void recevoir()
    {
        // Receiving returns null once nothing is queued. Draining every event in one activation
        // keeps the notifier from firing once per event.
        while (udev_device *d = udev_monitor_receive_device(moniteur_)) {
            const char *action = udev_device_get_action(d);
            const char *noeud = udev_device_get_devnode(d);
            // A removal is reported by its node path only, since the device is gone and decrire
            // could not read its parents. Listeners match it against the `noeud` given with
            // apparu, and actions other than add and remove are ignored.
            if (action && noeud && std::strcmp(action, "remove") == 0)
                emit disparu(QString::fromUtf8(noeud));
            else if (action && std::strcmp(action, "add") == 0)
                if (const auto info = decrire(udev_, d))
                    emit apparu(*info);
            udev_device_unref(d);
        }
    }

    udev *udev_ = nullptr;
    udev_monitor *moniteur_ = nullptr;
};

} // namespace

// Null when udev_new fails. Otherwise the new monitor takes ownership of `u` and releases it in
// its destructor.
std::unique_ptr<MoniteurPeripheriques> moniteurUdev(QObject *parent)
{
    udev *u = udev_new();
    if (!u)
        return nullptr;
    return std::make_unique<MoniteurUdev>(u, parent);
}

} // namespace manettes
