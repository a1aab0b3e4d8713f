// assetgen OUTDIR [--contact-sheet sheet.png] [--only ID[,ID...]] [--without-ray-marched]
// Paints every picture, writes the palettes, the icon and the meshes into
// OUTDIR, and the resource script OUTDIR/harvela.rc. The same bytes on every run.
// --without-ray-marched leaves out the pictures whose painter calls the ray marcher (nearly all
// of a whole run's time) and lists their ids in OUTDIR/ray-marched.txt, one a line.
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "tools/assetgen/extras.h"
#include "tools/assetgen/icon.h"
#include "tools/assetgen/jpeg_writer.h"
#include "tools/assetgen/pictures.h"
#include "tools/assetgen/resource_script.h"
#include "tools/assetgen/shapes.h"

namespace {

// Paintings: 4:2:0; text, glows and sprites: full colour resolution and a little more quality.
constexpr int kPaintingQuality = 90;
constexpr int kSpriteQuality = 92;

// Lower-cases a resource type for use as a folder name: PART3 becomes part3. The unsigned char
// cast keeps negative char values out of tolower.
std::string Folder(const char* type) {
    std::string s(type);
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is called first so the file is closed even after a short write, and an error while
    // flushing the last bytes also counts as failure.
    return std::fclose(f) == 0 && ok;
}

struct Encoded {
    std::vector<uint8_t> jpeg;
    bool sizeOk = false;
    bool rayMarched = false;  // its painter asked for a ray (only known from EncodeAlone)
};

Encoded Encode(const PictureJob& job) {
    const Canvas c = job.paint();
    Encoded e;
    e.sizeOk = c.w == job.width && c.h == job.height;
    if (!e.sizeOk) return e;
    // The seed comes from the job alone, so threads and order cannot change it. The fifth
    // character of the type separates equal ids of different types; type needs at least four
    // characters for this read.
    const uint32_t seed = static_cast<uint32_t>(job.id) * 2654435761u + static_cast<uint32_t>(job.type[4]);
    e.jpeg = EncodeJpeg(ToRgb8(c, seed), c.w, c.h, job.sprite ? kSpriteQuality : kPaintingQuality, job.sprite);
    return e;
}

// The exit status of a painting process whose painter asked for a ray.
constexpr int kRayMarchedStatus = 3;

// Encode() in a process of its own that ends at the painter's first ray: one that takes a
// backdrop another painter ray marched and kept asks for the rays itself there. The result
// comes back through a pipe: whether its size was right, then the JPEG.
Encoded EncodeAlone(const PictureJob& job) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        SetRayRefusal([] { _exit(kRayMarchedStatus); });
        const Encoded e = Encode(job);
        const uint8_t sizeOk = e.sizeOk;
        const bool sent = write(pipeFds[1], &sizeOk, 1) == 1 &&
                          (e.jpeg.empty() || write(pipeFds[1], e.jpeg.data(), e.jpeg.size()) == static_cast<ssize_t>(e.jpeg.size()));
        _exit(sent ? 0 : 1);
    }
    close(pipeFds[1]);
    std::vector<uint8_t> bytes;
    uint8_t buf[1 << 16];
    for (ssize_t n; child > 0 && (n = read(pipeFds[0], buf, sizeof buf)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
    close(pipeFds[0]);
    int status = 0;
    Encoded e;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return e;  // reported as the wrong size
    e.rayMarched = WEXITSTATUS(status) == kRayMarchedStatus;
    if (WEXITSTATUS(status) != 0 || bytes.empty()) return e;
    e.sizeOk = bytes[0];
    e.jpeg.assign(bytes.begin() + 1, bytes.end());
    return e;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: assetgen OUTDIR [--contact-sheet sheet.png] [--only ID[,ID...]] "
                     "[--without-ray-marched]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::string sheetPath;
    std::set<int> only;
    bool withoutRayMarched = false;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--contact-sheet") && i + 1 < argc) {
            sheetPath = argv[++i];
        } else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) {
            for (const char* p = argv[++i]; *p;) {
                only.insert(std::atoi(p));
                while (*p && *p != ',') ++p;
                if (*p) ++p;
            }
        } else if (!std::strcmp(argv[i], "--without-ray-marched")) {
            withoutRayMarched = true;
        } else {
            std::fprintf(stderr, "assetgen: unknown argument %s\n", argv[i]);
            return 2;
        }
    }

    std::vector<GeneratedResource> script;
    std::vector<SheetEntry> sheet;
    std::string rayMarched;  // the ids left out, one a line
    const std::vector<PictureJob> pictures = AllPictures();

    // Two workers paint in parallel; every picture depends only on its own seed, so the bytes
    // do not depend on the order in which they finish. Without the ray-marched pictures each is
    // painted in a process of its own, so each one that needs the ray marcher says so.
    std::vector<Encoded> results(pictures.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < pictures.size();)
            if (only.empty() || only.count(pictures[i].id))
                results[i] = withoutRayMarched ? EncodeAlone(pictures[i]) : Encode(pictures[i]);
    };
    std::thread helper(worker);
    worker();
    helper.join();
    bool ok = true;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const PictureJob& job = pictures[i];
        if (!only.empty() && !only.count(job.id)) continue;
        const Encoded& e = results[i];
        if (withoutRayMarched && e.rayMarched) {
            rayMarched += std::to_string(job.id) + "\n";
            continue;
        }
        if (!e.sizeOk) {
            std::fprintf(stderr, "assetgen: %s %d painted at the wrong size\n", job.type, job.id);
            return 1;
        }
        const std::string file = Folder(job.type) + "/" + std::to_string(job.id) + ".jpg";
        ok = WriteFile(out / file, e.jpeg) && ok;
        script.push_back({job.type, job.id, file, job.width, job.height});
        if (!sheetPath.empty()) {
            SheetEntry s;
            s.label = std::string(job.type) + " " + std::to_string(job.id) + "  " + job.what;
            DecodeJpegRgb(e.jpeg, &s.width, &s.height, &s.rgb);
            sheet.push_back(std::move(s));
        }
    }
    for (const PaletteJob& p : AllPalettes()) {
        const std::string file = Folder(p.type) + "/" + std::to_string(p.id) + ".pal";
        ok = WriteFile(out / file, p.bytes) && ok;
        script.push_back({p.type, p.id, file, 0, 0});
    }
    ok = WriteFile(out / "icon.rgba", MakeIcon()) && ok;
    std::filesystem::create_directories(out / "icons");
    for (int size : kDesktopIconSizes)
        ok = WriteIconPng((out / "icons" / ("harvela-" + std::to_string(size) + ".png")).string(), size) && ok;
    script.push_back({"ICON", 1, "icon.rgba", 0, 0});
    WriteMeshes(out.string(), &script);
    ok = WriteResourceScript((out / "harvela.rc").string(), script) && ok;
    if (withoutRayMarched) ok = WriteFile(out / "ray-marched.txt", {rayMarched.begin(), rayMarched.end()}) && ok;
    if (!sheetPath.empty()) ok = WriteContactSheet(sheetPath, sheet) && ok;
    ReleaseFonts();
    if (!ok) {
        std::fprintf(stderr, "assetgen: could not write every file below %s\n", out.string().c_str());
        return 1;
    }
    return 0;
}
