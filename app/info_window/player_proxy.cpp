#include "app/info_window/player_proxy.h"

#include "net/environment_proxy.h"

#include <gst/gst.h>

namespace velluno {

namespace {

constexpr auto kAddressReader = "uridecodebin";
constexpr auto kSourceSetUp = "source-setup";
constexpr auto kLocation = "location";
constexpr auto kProxy = "proxy";
// GIO's name for no proxy, which the source hands on to its connections as it is.
constexpr std::string_view kDirect = "direct://";

bool has_text_property(GObject* object, const char* name) {
    const GParamSpec* property = g_object_class_find_property(G_OBJECT_GET_CLASS(object), name);
    return property != nullptr && property->value_type == G_TYPE_STRING &&
           (property->flags & G_PARAM_READWRITE) == G_PARAM_READWRITE;
}

// Runs where the address reader makes its source, on whichever thread
// changes its state; reads the environment as the exchanges' workers do.
gboolean tell_source_its_proxy(GSignalInvocationHint* /*hint*/, guint value_count,
                               const GValue* values, gpointer /*data*/) {
    if (value_count < 2 || !G_VALUE_HOLDS_OBJECT(&values[1])) {
        return TRUE;
    }
    auto* source = static_cast<GObject*>(g_value_get_object(&values[1]));
    if (source == nullptr || !has_text_property(source, kLocation) ||
        !has_text_property(source, kProxy)) {
        return TRUE;
    }
    gchar* location = nullptr;
    g_object_get(source, kLocation, &location, nullptr);
    if (location != nullptr) {
        const std::string proxy = web_source_proxy(location);
        g_object_set(source, kProxy, proxy.c_str(), nullptr);
    }
    g_free(location);
    return TRUE; // stays for the next source
}

// The address reader's type, its plugin loaded; 0 when GStreamer lacks it.
GType address_reader_type() {
    GstElementFactory* factory = gst_element_factory_find(kAddressReader);
    if (factory == nullptr) {
        return G_TYPE_INVALID;
    }
    auto* loaded =
        reinterpret_cast<GstElementFactory*>(gst_plugin_feature_load(GST_PLUGIN_FEATURE(factory)));
    gst_object_unref(factory);
    if (loaded == nullptr) {
        return G_TYPE_INVALID;
    }
    const GType type = gst_element_factory_get_element_type(loaded);
    gst_object_unref(loaded);
    return type;
}

} // namespace

std::string web_source_proxy(std::string_view address) {
    return proxy_address_for(address, process_proxy_variables()).value_or(std::string(kDirect));
}

PlayerProxy::PlayerProxy() {
    if (!gst_init_check(nullptr, nullptr, nullptr)) {
        return;
    }
    const GType reader = address_reader_type();
    m_signal = reader == G_TYPE_INVALID ? 0 : g_signal_lookup(kSourceSetUp, reader);
    if (m_signal != 0) {
        m_hook = g_signal_add_emission_hook(m_signal, 0, tell_source_its_proxy, nullptr, nullptr);
    }
}

PlayerProxy::~PlayerProxy() {
    if (m_hook != 0) {
        g_signal_remove_emission_hook(m_signal, m_hook);
    }
}

} // namespace velluno
