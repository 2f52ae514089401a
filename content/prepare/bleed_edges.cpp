// pixelart-bleed IN.png OUT.png
//
// Gives every fully transparent pixel the colour of its nearest visible pixel, alpha left at 0.
// Drawn art keeps black behind its transparent parts; the block conversion averages that black
// into the colours of edge blocks and fills the palette with dark shades no cell uses. With the
// colours spread outwards the edge blocks average to the picture's own colours.
#include <cstdint>
#include <exception>
#include <iostream>
#include <vector>

#include "engine/io/atomic_file.hpp"
#include "engine/io/read_file.hpp"
#include "engine/render/texture2d.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pixelart-bleed IN.png OUT.png\n";
        return 2;
    }
    try {
        engine::Texture2D t;
        std::string why;
        if (!t.LoadImage(engine::ReadFileBytes(argv[1], engine::kMaxImageFileBytes), &why)) throw std::runtime_error(why);
        const int w = t.width(), h = t.height();
        std::vector<engine::Color::Bytes> px(t.GetPixels32().begin(), t.GetPixels32().end());
        std::vector<std::uint8_t> known(px.size());
        std::vector<int> frontier;
        for (int i = 0; i < w * h; ++i) {
            known[i] = px[i].a != 0;
            if (known[i]) frontier.push_back(i);
        }
        // Breadth-first from the visible pixels: each ring takes the colour of a known neighbour,
        // visited in a fixed order so the result does not depend on anything but the image.
        while (!frontier.empty()) {
            std::vector<int> next;
            for (int i : frontier) {
                const int x = i % w, y = i / w;
                const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
                for (const auto& n : neighbours) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                    const int j = n[1] * w + n[0];
                    if (known[j]) continue;
                    known[j] = 1;
                    px[j] = {px[i].r, px[i].g, px[i].b, 0};
                    next.push_back(j);
                }
            }
            frontier.swap(next);
        }
        t.SetPixels32(px);
        engine::WriteFileAtomic(argv[2], t.EncodeToPNG());
    } catch (const std::exception& e) {
        std::cerr << "pixelart-bleed: " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
