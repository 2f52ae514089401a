/*
 * Finds video capture nodes and streams pictures from one of them into a texture. Listing opens
 * each candidate node briefly to ask what it can do, and Open only checks the name against that
 * list; the device itself is opened by the worker thread that Play starts. The worker sets the
 * format, maps and queues buffers, then copies each filled buffer into a shared frame under a
 * mutex and gives the buffer back. Poll, on the caller's thread, moves the newest frame and the
 * first worker error across. Stop wakes and joins the worker, and the destructor relies on it.
 */
#include "platform/desktop/v4l2_camera.hpp"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/log.hpp"

namespace platform {

namespace {

constexpr int kBuffers = 4;

// A signal can interrupt the call before it has done its work, so it is repeated until it gives a
// real result.
int Xioctl(int fd, unsigned long request, void* arg) {
    int r;
    do r = v4l2_ioctl(fd, request, arg);
    while (r == -1 && errno == EINTR);
    return r;
}

// Reads errno at the moment of the call, so use it before any cleanup that could change the value.
std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The node's name when it captures video, empty otherwise.
std::string CaptureCard(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    v4l2_capability cap{};
    std::string card;
    if (::ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0) {
        // `capabilities` covers the whole device while `device_caps` covers this node alone.
        // Without the choice, a webcam's metadata node would pass as a camera.
        const std::uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
        // The card field has a fixed size, so strnlen stops at its end if no terminator is found.
        if ((caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING))
            card.assign(reinterpret_cast<const char*>(cap.card), strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
        // An empty result means "not a camera" to the callers, so a nameless capture node needs
        // some name.
        if (card.empty() && (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING)) card = "Camera";
    }
    ::close(fd);
    return card;
}

class V4l2Feed final : public engine::CameraFeed {
public:
    V4l2Feed(std::string path, int w, int h) : path_(std::move(path)), requestW_(w), requestH_(h) {}
    ~V4l2Feed() override { Stop(); }

    void Play() override {
        // A worker that ended after an error is still joinable, so Stop has to come before another
        // Play.
        if (worker_.joinable()) return;
        // The eventfd and the flag are set before the thread starts, because the worker uses both
        // without taking the mutex.
        wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        stop_ = false;
        worker_ = std::thread([this] { Run(); });
    }
    void Stop() override {
        if (!worker_.joinable()) return;
        // The order matters: the flag is set before the wake-up so that the woken worker sees it,
        // and the descriptor is closed only after the join, when select can no longer be using it.
        stop_ = true;
        const std::uint64_t one = 1;
        if (wake_ >= 0) (void)!::write(wake_, &one, sizeof one);
        worker_.join();
        if (wake_ >= 0) ::close(wake_);
        wake_ = -1;
    }
    bool isPlaying() const override { return worker_.joinable() && !stop_; }

    void Poll() override {
        std::lock_guard lock(mutex_);
        // The first error is kept; a later one does not replace it.
        if (!threadError_.empty() && error_.empty()) error_ = threadError_;
        // Compares counters instead of pictures: if serial_ went from 3 to 6 since the last call,
        // frames 4 and 5 are passed over and only the newest is copied.
        if (serial_ == shown_ || frameW_ <= 0 || frameH_ <= 0) return;
        shown_ = serial_;
        if (texture_->width() != frameW_ || texture_->height() != frameH_) texture_->Resize(frameW_, frameH_);
        auto raw = texture_->GetRawTextureData();
        for (int y = 0; y < frameH_; ++y) {
            const std::uint8_t* src = frame_.data() + static_cast<std::size_t>(y) * frameW_ * 3;
            // Camera rows run from the top and texture rows from the bottom, so with 480 rows
            // source row 0 goes to row 479. Each pixel also grows from three bytes to four.
            std::uint8_t* dst = raw.data() + static_cast<std::size_t>(frameH_ - 1 - y) * frameW_ * 4;
            for (int x = 0; x < frameW_; ++x, src += 3, dst += 4) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
                dst[3] = 255;
            }
        }
        texture_->Apply();
    }

private:
    // Runs on the worker, so the reason is parked under the mutex until Poll picks it up.
    void Fail(std::string why) {
        std::lock_guard lock(mutex_);
        threadError_ = std::move(why);
    }

    void Run() {
        const int fd = v4l2_open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return Fail(Errno(("cannot open " + path_).c_str()));
        struct Mapped {
            void* start = MAP_FAILED;
            std::size_t length = 0;
        } buffers[kBuffers];
        int mapped = 0;
        bool streaming = false;
        // Each way out after the device is open must go through here. Streaming stops first, then
        // the buffers are unmapped, and the descriptor they came from is closed last.
        auto finish = [&] {
            if (streaming) {
                v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
                Xioctl(fd, VIDIOC_STREAMOFF, &type);
            }
            for (int i = 0; i < mapped; ++i) v4l2_munmap(buffers[i].start, buffers[i].length);
            v4l2_close(fd);
        };

        v4l2_format fmt{};
        fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // The fields are unsigned, so a negative request would turn into a huge size without the
        // lower limit.
        fmt.fmt.pix.width = static_cast<std::uint32_t>(std::max(requestW_, 1));
        fmt.fmt.pix.height = static_cast<std::uint32_t>(std::max(requestH_, 1));
        fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
        fmt.fmt.pix.field = V4L2_FIELD_ANY;
        if (Xioctl(fd, VIDIOC_S_FMT, &fmt) < 0) {
            Fail(Errno("the camera refused a picture format"));
            return finish();
        }
        if (fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24 || fmt.fmt.pix.width == 0 || fmt.fmt.pix.height == 0) {
            Fail("the camera cannot deliver RGB pictures");
            return finish();
        }
        // The driver may change the requested size and writes its choice back, so from here on
        // only the returned values count.
        const int w = static_cast<int>(fmt.fmt.pix.width), h = static_cast<int>(fmt.fmt.pix.height);
        // Rows may be padded: 640 pixels need 1920 bytes, but a driver may report 2048. The
        // maximum also covers a reported 0.
        const std::size_t stride = std::max<std::size_t>(fmt.fmt.pix.bytesperline, static_cast<std::size_t>(w) * 3);

        v4l2_requestbuffers req{};
        req.count = kBuffers;
        req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        req.memory = V4L2_MEMORY_MMAP;
        if (Xioctl(fd, VIDIOC_REQBUFS, &req) < 0 || req.count < 1) {
            Fail(Errno("the camera gave no frame buffers"));
            return finish();
        }
        // The driver may grant more or fewer buffers than asked for; the limit keeps the index
        // inside the array.
        for (std::uint32_t i = 0; i < std::min<std::uint32_t>(req.count, kBuffers); ++i) {
            v4l2_buffer buf{};
            buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buf.memory = V4L2_MEMORY_MMAP;
            buf.index = i;
            if (Xioctl(fd, VIDIOC_QUERYBUF, &buf) < 0) break;
            void* start = v4l2_mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, buf.m.offset);
            if (start == MAP_FAILED) break;
            // Counted before it is queued, so finish() unmaps the buffer even if queueing fails.
            buffers[mapped++] = {start, buf.length};
            if (Xioctl(fd, VIDIOC_QBUF, &buf) < 0) break;
        }
        if (mapped == 0) {
            Fail(Errno("the camera's frame buffers cannot be mapped"));
            return finish();
        }
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (Xioctl(fd, VIDIOC_STREAMON, &type) < 0) {
            Fail(Errno("the camera does not start"));
            return finish();
        }
        streaming = true;

        std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * 3);
        while (!stop_) {
            fd_set set;
            // select overwrites the set, and on Linux the timeout as well, so both are built anew
            // on every pass.
            FD_ZERO(&set);
            FD_SET(fd, &set);
            FD_SET(wake_, &set);
            timeval timeout{2, 0};
            const int ready = ::select(std::max(fd, wake_) + 1, &set, nullptr, nullptr, &timeout);
            if (stop_) break;
            if (ready < 0) {
                if (errno == EINTR) continue;
                Fail(Errno("waiting for the camera failed"));
                break;
            }
            // After two seconds without a picture the loop just waits again; a silent camera is
            // not an error here.
            if (ready == 0 || !FD_ISSET(fd, &set)) continue;
            v4l2_buffer buf{};
            buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buf.memory = V4L2_MEMORY_MMAP;
            if (Xioctl(fd, VIDIOC_DQBUF, &buf) < 0) {
                if (errno == EAGAIN) continue;
                Fail(Errno("the camera stopped delivering"));
                break;
            }
            // The last row needs no padding: 640x480 with a stride of 2048 takes 2048 * 479 + 1920
            // = 982912 bytes. A shorter buffer is not shown but still goes back to the driver
            // below.
            if (buf.index < static_cast<std::uint32_t>(mapped) && buf.bytesused >= stride * static_cast<std::size_t>(h - 1) + w * 3u) {
                const auto* src = static_cast<const std::uint8_t*>(buffers[buf.index].start);
                for (int y = 0; y < h; ++y)
                    std::memcpy(rows.data() + static_cast<std::size_t>(y) * w * 3, src + static_cast<std::size_t>(y) * stride,
                                static_cast<std::size_t>(w) * 3);
                // The row copy above ran without the lock, so Poll is held up only for a swap.
                std::lock_guard lock(mutex_);
                frame_.swap(rows);
                // The first swap hands back an empty vector; once both have the frame's size they
                // trade places with no further allocation.
                if (rows.size() != frame_.size()) rows.resize(frame_.size());
                frameW_ = w;
                frameH_ = h;
                ++serial_;
            }
            // Without this the driver would run out of buffers to fill after a few frames.
            if (Xioctl(fd, VIDIOC_QBUF, &buf) < 0) {
                Fail(Errno("the camera stopped taking buffers"));
                break;
            }
        }
        finish();
    }

    std::string path_;
    int requestW_, requestH_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    int wake_ = -1;
    // Guards frame_, its size, serial_ and threadError_, which both threads touch.
    std::mutex mutex_;
    std::vector<std::uint8_t> frame_;
    int frameW_ = 0, frameH_ = 0;
    std::uint64_t serial_ = 0, shown_ = 0;
    std::string threadError_;
};

}  // namespace

std::vector<std::string> V4l2CameraSystem::CaptureNodes() const {
    std::vector<std::pair<int, std::string>> nodes;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("video")) continue;
        const std::string digits = name.substr(5);
        // At most four digits keeps std::stoi in range, and names such as "video-extra" are passed
        // over.
        if (digits.empty() || digits.size() > 4 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) continue;
        nodes.emplace_back(std::stoi(digits), entry.path().string());
    }
    // Sorts by number, so video2 comes before video10; sorting the paths as text would reverse
    // them.
    std::sort(nodes.begin(), nodes.end());
    std::vector<std::string> out;
    for (auto& n : nodes)
        if (!CaptureCard(n.second).empty()) out.push_back(n.second);
    return out;
}

std::vector<engine::CameraDeviceInfo> V4l2CameraSystem::Devices() {
    std::vector<engine::CameraDeviceInfo> out;
    // The path makes two webcams of the same model distinct, and Open reads it back out of the
    // name.
    for (const std::string& path : CaptureNodes()) out.push_back({CaptureCard(path) + " (" + path + ")", true});
    return out;
}

std::unique_ptr<engine::CameraFeed> V4l2CameraSystem::Open(const engine::CameraDeviceInfo& device, int requestedWidth,
                                                           int requestedHeight, std::string& error) {
    // The name ends with the node in brackets; only a node this system lists is opened.
    const std::size_t open = device.name.rfind(" (");
    // Taking the last " (" allows brackets in the card name. For "Cam (/dev/video0)", 17
    // characters with the bracket at 3, this takes 17 - 3 - 3 = 11 characters from position 5.
    const std::string path = open != std::string::npos && device.name.ends_with(")")
                                 ? device.name.substr(open + 2, device.name.size() - open - 3)
                                 : std::string();
    const std::vector<std::string> nodes = CaptureNodes();
    if (path.empty() || std::find(nodes.begin(), nodes.end(), path) == nodes.end()) {
        error = "no capture device " + device.name;
        return nullptr;
    }
    // The device is not streaming yet: trouble in starting it appears later, through Poll, and not
    // in `error`.
    return std::make_unique<V4l2Feed>(path, requestedWidth, requestedHeight);
}

}  // namespace platform
