/*
 * Packs a progress snapshot into a zip held in memory and unpacks it again. The writer first turns
 * the parts into named byte buffers, then derives the manifest from those same buffers, and only
 * then lets libzip compress them. The reader starts from the manifest: it looks up the names
 * listed there, checks size and checksum, and then picks a decoder by the entry's name. Failures
 * surface as StorageError when writing and mostly as ArchiveError when reading. The entry names
 * and size caps below are shared by the two directions, so a change to one side must be matched in
 * the other.
 */
#include "app/backup/progress_archive.hpp"

#include <zip.h>

#include <memory>
#include <set>

#include "app/backup/progress_files.hpp"
#include "app/data/checksum.hpp"
#include "app/data/payload_codec.hpp"
#include "app/data/utils.hpp"
#include "engine/io/storage_error.hpp"

namespace app::backup {

namespace {

using json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kManifest = "manifest.json";
constexpr const char* kSettingsEntry = "settings.json";
// ReadArchive cuts this prefix off by a fixed count of 6 characters and the recordings prefix by
// 11, so a changed folder name needs those numbers changed too.
constexpr const char* kListsFolder = "lists/";
constexpr const char* kRecordingsFolder = "recordings/";
// Far above any real user's progress, so a crafted archive cannot take the memory.
constexpr std::uint64_t kMaxTotalBytes = std::uint64_t{1} << 30;
// Bounds the zip's own entry count before the manifest is looked up: 100000 entries pass, 100001
// are refused.
constexpr std::uint64_t kMaxEntries = 100000;

std::span<const std::uint8_t> AsBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Accepts a name that can be joined to a folder without leaving it: "cats" passes, "a/b" and
// ".hidden" do not. The explicit length 4 matters, because without it the set would end at the NUL
// and lose both the NUL and the colon.
bool PlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && !name.starts_with(".") &&
           name.find_first_of(std::string_view("/\\\0:", 4)) == std::string_view::npos;
}

// Closes without writing anything back. The archive owns its source once opened, so this frees
// both, also when ReadArchive throws halfway.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};

}  // namespace

Bytes WriteArchive(const ProgressSnapshot& s) {
    // Entries' bytes must live until the archive is closed.
    std::vector<std::pair<std::string, Bytes>> entries;
    const Utils utils;
    for (const auto& [name, list] : s.lists) entries.emplace_back(kListsFolder + name + ".dat", utils.ToByteArray(list));
    const std::string restarts = RestartMarksToJson(s.restarts).dump();
    entries.emplace_back(kRestartsFile, Bytes(restarts.begin(), restarts.end()));
    // ReadArchive insists on the "values" object, so the wrapper is written even when there are no
    // settings at all.
    const std::string settings = json{{"version", 1}, {"values", s.settings}}.dump();
    entries.emplace_back(kSettingsEntry, Bytes(settings.begin(), settings.end()));
    for (const auto& [file, bytes] : s.recordings) entries.emplace_back(kRecordingsFolder + file, bytes);

    // Made from the finished buffers, before the manifest itself joins them: it cannot list its
    // own size and checksum.
    json manifest = {{"format", kArchiveFormat}, {"app", "pixelart"}, {"appVersion", kAppVersion}, {"entries", json::array()}};
    for (const auto& [name, bytes] : entries)
        manifest["entries"].push_back({{"name", name}, {"size", bytes.size()}, {"crc32c", Crc32c(bytes)}});
    const std::string manifestText = manifest.dump(1);
    entries.emplace_back(kManifest, Bytes(manifestText.begin(), manifestText.end()));

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!out) throw engine::StorageError(std::string("cannot start an archive: ") + zip_error_strerror(&error));
    zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    // A failed open does not take over the source, so it has to be freed here.
    if (!z) {
        zip_source_free(out);
        throw engine::StorageError(std::string("cannot start an archive: ") + zip_error_strerror(&error));
    }
    // zip_close releases the archive's reference to the source. This extra one keeps the packed
    // bytes readable afterwards, and every exit from here on has to give it back.
    zip_source_keep(out);
    // The vector must not grow from here on: libzip is given pointers into its buffers and reads
    // them only when the archive is closed.
    for (const auto& [name, bytes] : entries) {
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        // The fastest deflate: lists shrink twentyfold at it, and a sync packs them often.
        if (index >= 0) zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
        // A source that was added belongs to the archive; one that was not is still ours to free.
        // The error text is copied first because it dies with the archive.
        if (index < 0) {
            if (src) zip_source_free(src);
            const std::string why = zip_strerror(z);
            zip_discard(z);
            zip_source_free(out);
            throw engine::StorageError("cannot add " + name + " to the archive: " + why);
        }
    }
    // The compression and writing happen here. A failed close leaves the archive open, which is
    // why it still has to be discarded.
    if (zip_close(z) != 0) {
        const std::string why = zip_strerror(z);
        zip_discard(z);
        zip_source_free(out);
        throw engine::StorageError("cannot write the archive: " + why);
    }
    Bytes result;
    if (zip_source_open(out) == 0) {
        zip_source_seek(out, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(out);
        zip_source_seek(out, 0, SEEK_SET);
        if (size > 0) {
            result.resize(static_cast<std::size_t>(size));
            // A short read empties the result, so it ends in the same throw as a source that would
            // not open, after the source has been released.
            if (zip_source_read(out, result.data(), result.size()) != size) result.clear();
        }
        zip_source_close(out);
    }
    zip_source_free(out);
    if (result.empty()) throw engine::StorageError("cannot write the archive");
    return result;
}

ProgressSnapshot ReadArchive(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 22) throw ArchiveError("not a progress archive (too short)");
    zip_error_t error;
    zip_error_init(&error);
    // The bytes are borrowed, not copied, so the caller's span must stay valid until the function
    // returns.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!src) throw ArchiveError(std::string("cannot read the archive: ") + zip_error_strerror(&error));
    std::unique_ptr<zip_t, ZipCloser> z(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!z) {
        zip_source_free(src);
        throw ArchiveError(std::string("not a progress archive (") + zip_error_strerror(&error) + ")");
    }
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > kMaxEntries) throw ArchiveError("not a progress archive (entries)");

    // Unpacks one entry whole. The zip's own size must equal the expected one and stay under the
    // cap before the buffer is allocated: with 500 in the manifest and 501 in the zip, nothing is
    // read. An empty entry skips the read and returns no bytes.
    auto readEntry = [&](const char* name, std::uint64_t expectedSize) -> Bytes {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(z.get(), name, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            throw ArchiveError(std::string("the archive lacks ") + name);
        if (st.size != expectedSize || st.size > kMaxTotalBytes) throw ArchiveError(std::string("the archive is damaged: ") + name + " has the wrong size");
        zip_file_t* f = zip_fopen(z.get(), name, 0);
        if (!f) throw ArchiveError(std::string("the archive is damaged: ") + name + " cannot be opened (" + zip_strerror(z.get()) + ")");
        Bytes out(static_cast<std::size_t>(st.size));
        const zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), out.size());
        // Catches a short read and libzip's -1 alike; the entry is closed before the throw.
        const bool ok = got == static_cast<zip_int64_t>(out.size());
        zip_fclose(f);
        if (!ok) throw ArchiveError(std::string("the archive is damaged: ") + name + " cannot be read");
        return out;
    };

    zip_stat_t mst;
    zip_stat_init(&mst);
    if (zip_stat(z.get(), kManifest, 0, &mst) != 0 || !(mst.valid & ZIP_STAT_SIZE))
        throw ArchiveError("not a progress archive of this app (no manifest)");
    // Nothing vouches for the manifest's size, so it is capped here, at 16 MiB, and the zip's own
    // figure then serves as the expected size.
    if (mst.size > (std::uint64_t{16} << 20)) throw ArchiveError("not a progress archive of this app (manifest too large)");
    json manifest;
    try {
        const Bytes m = readEntry(kManifest, mst.size);
        manifest = json::parse(m.begin(), m.end());
    } catch (const json::exception&) {
        throw ArchiveError("not a progress archive of this app (the manifest is not readable)");
    }
    if (!manifest.is_object() || manifest.value("app", std::string()) != "pixelart" || !manifest.contains("format") ||
        !manifest["format"].is_number_integer() || !manifest.contains("entries") || !manifest["entries"].is_array())
        throw ArchiveError("not a progress archive of this app");
    // Format 2 is refused while kArchiveFormat is 1; a lower number is let through.
    if (manifest["format"].get<int>() > kArchiveFormat)
        throw ArchiveError("the archive was made by a newer version of the app (" + manifest.value("appVersion", std::string("?")) + ")");

    ProgressSnapshot s;
    std::uint64_t total = 0;
    std::set<std::string> seen;
    bool haveSettings = false;
    // The manifest leads, not the zip's directory: a file in the zip that the manifest does not
    // list is ignored.
    for (const json& e : manifest["entries"]) {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("size") ||
            !e["size"].is_number_unsigned() || !e.contains("crc32c") || !e["crc32c"].is_number_unsigned())
            throw ArchiveError("the archive is damaged: a manifest entry is malformed");
        const std::string name = e["name"].get<std::string>();
        const std::uint64_t size = e["size"].get<std::uint64_t>();
        // Without this a repeated list or recording would be dropped silently, since emplace keeps
        // the first.
        if (!seen.insert(name).second) throw ArchiveError("the archive is damaged: " + name + " is listed twice");
        // Added up before unpacking: with two entries of 600 MiB the second brings the sum to 1200
        // MiB, over the 1024 allowed, and is never read.
        total += size;
        if (total > kMaxTotalBytes) throw ArchiveError("the archive is too large");
        const Bytes data = readEntry(name.c_str(), size);
        if (Crc32c(data) != e["crc32c"].get<std::uint32_t>()) throw ArchiveError("the archive is damaged: " + name + " fails its checksum");
        // ArchiveErrors thrown inside pass through unchanged; only JSON and storage errors are
        // rewrapped, with the entry's name added.
        try {
            if (name.starts_with(kListsFolder) && name.ends_with(".dat")) {
                // 10 is the length of "lists/" plus ".dat": "lists/cats.dat" has 14 characters, so
                // 4 are taken from position 6, giving "cats". "lists/.dat" gives an empty name,
                // which is refused next.
                const std::string list = name.substr(6, name.size() - 10);
                if (!PlainFileName(list)) throw ArchiveError("the archive names a list oddly: " + name);
                if (data.empty()) continue;
                s.lists.emplace(list, FromStorageForm(DecodePayload(data)));
            } else if (name.starts_with(kRecordingsFolder)) {
                // "recordings/cats-2.rec" becomes "cats-2.rec", the name it has in the progress
                // folder.
                const std::string file = name.substr(11);
                if (!PlainFileName(file) || !file.ends_with(".rec")) throw ArchiveError("the archive names a recording oddly: " + name);
                s.recordings.emplace(file, data);
            } else if (name == kRestartsFile) {
                s.restarts = RestartMarksFromJson(json::parse(data.begin(), data.end()));
            } else if (name == kSettingsEntry) {
                const json doc = json::parse(data.begin(), data.end());
                if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object())
                    throw ArchiveError("the archive is damaged: settings.json has no values");
                // Values of other types, such as booleans, are dropped: ApplyLocalWrite stores
                // just numbers and strings.
                for (const auto& [key, value] : doc["values"].items())
                    if (value.is_number() || value.is_string()) s.settings[key] = value;
                haveSettings = true;
            }
            // Entries of a later format that this version does not know are skipped.
        } catch (const json::exception& ex) {
            throw ArchiveError("the archive is damaged: " + name + " (" + ex.what() + ")");
        } catch (const engine::StorageError& ex) {
            throw ArchiveError("the archive is damaged: " + name + " (" + ex.what() + ")");
        }
    }
    // WriteArchive puts settings into every archive, so their absence means an incomplete one.
    // Missing restart marks are tolerated and read as none.
    if (!haveSettings) throw ArchiveError("the archive is damaged: it lacks the settings");
    return s;
}

}  // namespace app::backup
