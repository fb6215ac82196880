/*
 * Turns SVG text into a size or into straight RGBA pixels. Both routes go through Open(), which
 * refuses blank text and fixes the resolution before the librsvg handle is measured or drawn.
 * IntrinsicSize() then stops at SizeOf(), while Rasterize() draws on a cairo surface and converts
 * its pixels. Failures are logged through ReportError() and come back as an empty optional or a
 * solid image in the placeholder colour.
 */
#include "engine/render/SvgRasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"

namespace Tamberlo::Engine {
namespace {

// RsvgHandle is a reference-counted GObject, so the smart pointer gives up its reference with
// g_object_unref() rather than delete.
struct GObjectDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using HandlePtr = std::unique_ptr<RsvgHandle, GObjectDeleter>;

void ReportError(std::string_view label, std::string_view what) {
    Log::Error("Could not rasterise SVG '" + std::string(label) + "': " + std::string(what));
}

// Takes ownership of error: the message is copied before g_error_free() releases it, so the caller
// must not use the pointer afterwards. A null error gives "unknown error".
std::string TakeMessage(GError* error) {
    std::string text = error && error->message ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// librsvg accepts an empty buffer as a document with nothing in it, which would hide a missing
// file or a blank asset, so it is refused here.
HandlePtr Open(std::string_view svg, std::string_view label) {
    if (svg.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        ReportError(label, "the document is empty");
        return nullptr;
    }
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        ReportError(label, TakeMessage(error));
        return nullptr;
    }
    if (error)
        g_error_free(error);
    // Physical units convert at this resolution, so a width of 2in counts as 192 pixels. Setting
    // it here gives measuring and drawing the same scale.
    rsvg_handle_set_dpi(handle, 96.0);
    return HandlePtr(handle);
}

// Width and height win when librsvg can turn them into pixels; otherwise the viewBox supplies the
// size. A document with only a viewBox of "0 0 200 100" therefore measures 200 x 100.
std::optional<glm::vec2> SizeOf(RsvgHandle* handle) {
    gdouble w = 0, h = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0) {
        return glm::vec2(static_cast<float>(w), static_cast<float>(h));
    }
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
    RsvgLength width{}, height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                         &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
        return glm::vec2(static_cast<float>(viewBox.width), static_cast<float>(viewBox.height));
    }
    return std::nullopt;
}

}  // namespace

std::optional<glm::vec2> SvgRasterizer::IntrinsicSize(std::string_view svg, std::string_view label) {
    HandlePtr handle = Open(svg, label);
    if (!handle)
        return std::nullopt;
    auto size = SizeOf(handle.get());
    if (!size)
        ReportError(label, "the document gives no width, height or viewBox");
    return size;
}

RgbaImage SvgRasterizer::Rasterize(std::string_view svg, int width, int height, std::string_view label) {
    // Out-of-range sizes still give an image, with each side clamped on its own: 0 x 10000 returns
    // a 1 x 8192 placeholder.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        ReportError(label, "requested size " + std::to_string(width) + "x" + std::to_string(height) +
                               " is outside 1.." + std::to_string(kMaxSide));
        return RgbaImage::Filled(std::clamp(width, 1, kMaxSide), std::clamp(height, 1, kMaxSide),
                                 kPlaceholderColor);
    }
    const RgbaImage placeholder = RgbaImage::Filled(width, height, kPlaceholderColor);
    HandlePtr handle = Open(svg, label);
    if (!handle)
        return placeholder;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // cairo reports a failed creation through the surface's status, not a null pointer, and the
    // error surface still goes to cairo_surface_destroy().
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        ReportError(label, cairo_status_to_string(cairo_surface_status(surface)));
        cairo_surface_destroy(surface);
        return placeholder;
    }
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    GError* error = nullptr;
    const gboolean drawn = rsvg_handle_render_document(handle.get(), cr, &viewport, &error);
    // The status has to be read while cr still exists. The flush then completes pending drawing
    // before the pixel memory is read directly.
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (!drawn || status != CAIRO_STATUS_SUCCESS) {
        ReportError(label, drawn ? std::string(cairo_status_to_string(status)) : TakeMessage(error));
        cairo_surface_destroy(surface);
        return placeholder;
    }

    // Cairo stores premultiplied native-endian ARGB words; textures take straight RGBA bytes.
    RgbaImage image(width, height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::uint8_t* out = image.bytes().data();
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x, out += 4) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            // Skipping full transparency also avoids dividing by zero below; out still moves on
            // because the loop header advances it.
            if (a == 0)
                continue;
            // Adding a / 2 rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 =
            // 128. The cap keeps a colour larger than its alpha within a byte.
            const auto unpremultiply = [a](std::uint32_t c) {
                return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            out[0] = unpremultiply((p >> 16) & 0xFF);
            out[1] = unpremultiply((p >> 8) & 0xFF);
            out[2] = unpremultiply(p & 0xFF);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

// An empty file opens normally and returns an empty string rather than nullopt; Open() is what
// later refuses it.
std::optional<std::string> SvgRasterizer::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ReportError(path, std::string("cannot open the file (") + std::strerror(errno) + ")");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        ReportError(path, "reading the file failed");
        return std::nullopt;
    }
    return text.str();
}

RgbaImage SvgRasterizer::RasterizeFile(const std::string& path, int width, int height) {
    auto text = ReadFile(path);
    if (!text)
        return RgbaImage::Filled(std::clamp(width, 1, kMaxSide), std::clamp(height, 1, kMaxSide),
                                 kPlaceholderColor);
    return Rasterize(*text, width, height, path);
}

}  // namespace Tamberlo::Engine
