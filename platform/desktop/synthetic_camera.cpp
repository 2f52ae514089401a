/*
 * Plays the part of a camera in software: a settings string is checked and turned into numbered
 * devices, and opening one gives a feed that writes drawn or loaded pictures into its texture.
 * Parse fills the settings, from which the camera system lists its devices and which it hands to
 * every feed. After Play, the caller's Poll drives the rest: it waits out the first-frame delay,
 * takes the loaded image or draws the pattern for the current time, and passes it upright to
 * Deliver, which turns it into sensor layout and uploads it. No thread is involved, so no frame
 * appears without Poll.
 */
#include "platform/desktop/synthetic_camera.hpp"

#include <charconv>
#include <cmath>

#include "app/photo/feed_fit.hpp"
#include "engine/core/time.hpp"
#include "engine/render/image_codec.hpp"

namespace platform {

namespace {

// The end pointer is compared too, so the whole text must be a number: "12x" and an empty value
// are refused. For "12x" `out` is already 12 when false comes back, so callers must drop it.
bool ParseInt(std::string_view s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

bool ParseDouble(std::string_view s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads "inf" and "nan". A NaN would slip through the range checks in Parse,
    // because comparing it with a limit is false either way.
    return r.ec == std::errc{} && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// The frame a sensor turned by `rotation` delivers of an upright `source`, so that the backdrop's
// turn and signs show `source` upright again (mirrored for a front camera).
engine::Texture2D SensorFrame(const engine::Texture2D& source, int rotation, bool front) {
    const int ws = source.width(), hs = source.height();
    const bool rotated = rotation == 90 || rotation == 270;
    // A quarter turn swaps the sides: a 640x480 source at 90 degrees gives a 480x640 frame.
    const int wt = rotated ? hs : ws, ht = rotated ? ws : hs;
    const app::FeedSigns s = app::SignsFor(rotated, front);
    engine::Texture2D out(wt, ht);
    for (int j = 0; j < ht; ++j)
        for (int i = 0; i < wt; ++i) {
            // Twice the offset from the centre, so half pixels stay whole numbers.
            int x = s.x * (2 * i + 1 - wt), y = s.y * (2 * j + 1 - ht);
            // The quarter turns exchange the axes, which brings x back into the source's width
            // range and y into its height range. std::pair copies both old values before std::tie
            // assigns them, so neither is overwritten too early.
            switch (rotation) {
                case 90: std::tie(x, y) = std::pair(y, -x); break;
                case 180: std::tie(x, y) = std::pair(-x, -y); break;
                case 270: std::tie(x, y) = std::pair(-y, x); break;
                default: break;
            }
            // Mirroring comes after the turn, in the source's own axes, so it swaps left and right
            // of the upright picture at every rotation.
            if (front) x = -x;
            // Undoes the doubling: in a source 4 wide the offsets -3, -1, 1, 3 become 0, 2, 4, 6
            // after adding 3, and halving gives columns 0 to 3 with nothing to round.
            out.SetPixel32(i, j, source.GetPixel32((x + ws - 1) / 2, (y + hs - 1) / 2));
        }
    return out;
}

// Vertical bars of the primaries and greys drifting sideways, with a white square that moves
// down the picture: enough to see motion and to check orientation (the square starts at the top).
engine::Texture2D Pattern(int w, int h, double t) {
    static constexpr engine::Color::Bytes bars[] = {{230, 230, 230, 255}, {230, 200, 40, 255}, {40, 200, 210, 255},
                                                    {40, 190, 60, 255},   {200, 50, 190, 255}, {210, 40, 40, 255},
                                                    {40, 60, 200, 255},   {30, 30, 30, 255}};
    engine::Texture2D out(w, h);
    // The bars move 20 pixels a second and wrap at the width.
    const int shift = static_cast<int>(t * 20.0) % std::max(w, 1);
    const int side = std::max(4, std::min(w, h) / 6);
    const int sqX = (w - side) / 2;
    // At 640x480 the side is 80, so the top edge runs from 0 to 399 at 30 pixels a second and
    // starts over after about 13 seconds, with the square whole throughout.
    const int sqTop = static_cast<int>(t * 30.0) % std::max(1, h - side);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Multiplying before dividing spreads the eight bars over the width: at 640 each is 80
            // wide, and column 639 gives 5112 / 640 = 7, the last index.
            const int bar = ((x + shift) % w) * 8 / w;
            const int rowFromTop = h - 1 - y;
            const bool square = x >= sqX && x < sqX + side && rowFromTop >= sqTop && rowFromTop < sqTop + side;
            out.SetPixel32(x, y, square ? engine::Color::Bytes{255, 255, 255, 255} : bars[bar]);
        }
    return out;
}

class SyntheticFeed final : public engine::CameraFeed {
public:
    SyntheticFeed(const SyntheticCameraSettings& settings, std::shared_ptr<const engine::Texture2D> image)
        : settings_(settings), image_(std::move(image)) {}

    void Play() override {
        // A second Play while running must not reset the start time, or the first-frame delay
        // would begin again.
        if (playing_) return;
        playing_ = true;
        startedAt_ = engine::Time::realtimeSinceStartup;
    }
    void Stop() override { playing_ = false; }
    bool isPlaying() const override { return playing_; }
    int videoRotationAngle() const override { return settings_.rotation; }

    void Poll() override {
        if (!playing_) return;
        const double t = engine::Time::realtimeSinceStartup - startedAt_;
        if (t < settings_.firstFrameDelay) return;
        if (image_) {
            if (delivered_) return;  // a still picture needs one frame
            Deliver(*image_);
        } else {
            // Ten pattern frames a second are plenty to see it move.
            const long long tick = static_cast<long long>(t * 10.0);
            // A pattern is drawn once per tenth of a second: t = 0.57 is tick 5, and further calls
            // return here until t = 0.61 makes it 6.
            if (delivered_ && tick == lastTick_) return;
            lastTick_ = tick;
            Deliver(Pattern(settings_.width, settings_.height, t));
        }
    }

private:
    void Deliver(const engine::Texture2D& upright) {
        engine::Texture2D frame = SensorFrame(upright, settings_.rotation, settings_.frontFacing);
        // The comparison uses the turned frame, since a quarter turn swaps the sides; the texture
        // must have the frame's size before its pixels are set.
        if (texture_->width() != frame.width() || texture_->height() != frame.height())
            texture_->Resize(frame.width(), frame.height());
        texture_->SetPixels32(frame.GetPixels32());
        texture_->Apply();
        delivered_ = true;
    }

    SyntheticCameraSettings settings_;
    // Null when the pattern is to be drawn.
    std::shared_ptr<const engine::Texture2D> image_;
    bool playing_ = false;
    // Stop does not clear this, so a still picture is uploaded once in the feed's life, even if
    // Play is called again.
    bool delivered_ = false;
    double startedAt_ = 0;
    long long lastTick_ = -1;
};

}  // namespace

std::optional<SyntheticCameraSettings> SyntheticCameraSettings::Parse(std::string_view text, std::string& error) {
    SyntheticCameraSettings s;
    if (text == "synthetic") return s;
    if (!text.starts_with("synthetic:")) {
        error = "a synthetic camera is written synthetic or synthetic:KEY=VALUE,...";
        return std::nullopt;
    }
    // Skips the 10 characters of "synthetic:"; with nothing after them the defaults are returned.
    std::string_view rest = text.substr(10);
    // Each pass takes one pair off the front: "count=2,size=320x240" gives key count with value 2
    // and leaves "size=320x240". A key given twice keeps its last value.
    while (!rest.empty()) {
        std::size_t eq = rest.find('=');
        if (eq == std::string_view::npos) {
            error = "expected KEY=VALUE in the camera settings, got '" + std::string(rest) + "'";
            return std::nullopt;
        }
        const std::string_view key = rest.substr(0, eq);
        std::string_view value;
        // The path takes all the text that is left, so a setting written after it would become
        // part of the file name.
        if (key == "image") {
            value = rest.substr(eq + 1);
            rest = {};
        } else {
            std::size_t comma = rest.find(',', eq);
            value = rest.substr(eq + 1, comma == std::string_view::npos ? std::string_view::npos : comma - eq - 1);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
        auto bad = [&](const char* what) {
            error = std::string("camera setting ") + std::string(key) + " needs " + what + ", got '" + std::string(value) + "'";
            return std::nullopt;
        };
        if (key == "count") {
            if (!ParseInt(value, s.count) || s.count < 0 || s.count > 8) return bad("a number from 0 to 8");
        } else if (key == "size") {
            const std::size_t x = value.find('x');
            // The missing x has to be tested first: npos + 1 wraps to 0, and the height would then
            // be read from the whole value.
            if (x == std::string_view::npos || !ParseInt(value.substr(0, x), s.width) || !ParseInt(value.substr(x + 1), s.height) ||
                s.width < 1 || s.height < 1 || s.width > 4096 || s.height > 4096)
                return bad("WIDTHxHEIGHT, each from 1 to 4096");
        } else if (key == "delay") {
            if (!ParseDouble(value, s.firstFrameDelay) || s.firstFrameDelay < 0 || s.firstFrameDelay > 60)
                return bad("seconds from 0 to 60");
        } else if (key == "rotation") {
            if (!ParseInt(value, s.rotation) || (s.rotation != 0 && s.rotation != 90 && s.rotation != 180 && s.rotation != 270))
                return bad("0, 90, 180 or 270");
        } else if (key == "facing") {
            if (value != "front" && value != "back") return bad("front or back");
            s.frontFacing = value == "front";
        } else if (key == "image") {
            if (value.empty()) return bad("a PNG file");
            s.image = std::string(value);
        } else {
            error = "unknown camera setting '" + std::string(key) + "' (count, size, delay, rotation, facing, image)";
            return std::nullopt;
        }
    }
    return s;
}

std::vector<engine::CameraDeviceInfo> SyntheticCameraSystem::Devices() {
    std::vector<engine::CameraDeviceInfo> out;
    for (int i = 0; i < settings_.count; ++i)
        out.push_back({"Synthetic camera " + std::to_string(i + 1), settings_.frontFacing});
    return out;
}

// The requested size is ignored, because the settings or the PNG decide it.
std::unique_ptr<engine::CameraFeed> SyntheticCameraSystem::Open(const engine::CameraDeviceInfo& device, int, int,
                                                                std::string& error) {
    bool known = false;
    for (const auto& d : Devices()) known = known || d.name == device.name;
    if (!known) {
        error = "no synthetic camera named " + device.name;
        return nullptr;
    }
    std::shared_ptr<engine::Texture2D> image;
    if (!settings_.image.empty()) {
        try {
            // Decoding happens here and not in the feed, so an unreadable file makes Open fail
            // with a reason.
            engine::DecodedImage img = engine::LoadImageFile(settings_.image);
            image = std::make_shared<engine::Texture2D>(img.width, img.height);
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x) {
                    // Decoded rows run from the top and texture rows from the bottom, so row 0 of
                    // a picture 100 high lands in row 99. The file's alpha is replaced by opaque.
                    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
                    image->SetPixel32(x, img.height - 1 - y, {p[0], p[1], p[2], 255});
                }
        } catch (const std::exception& ex) {
            error = ex.what();
            return nullptr;
        }
    }
    // The feed copies the settings and shares ownership of the image, so it does not need this
    // object to stay alive.
    return std::make_unique<SyntheticFeed>(settings_, std::move(image));
}

}  // namespace platform
