#pragma once

// The browser page's view into the running game, for tests over the browser's DevTools: they
// touch the page with real touch events and need to know where the game's nodes are, which
// (unlike in a scripted run) move with the wall clock's random seeds.
//
//   Module.boltbrawlScene()   the running scene as the runner's dump (SceneInspector::dumpJson),
//                             box in world units, and the view's scale, as one JSON text:
//                             {"frame": [w, h], "scale": s, "scene": {...}}
namespace PageInspector {

void publish();   // from now on; does nothing outside a browser page

}  // namespace PageInspector
