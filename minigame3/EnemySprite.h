#pragma once

#include "engine/core/Rect.h"
#include "engine/scene/Node.h"

namespace bb {
class Sprite;
}

namespace PG {

enum EnemyType { kEnemySmall = 1, kEnemyMedium = 2, kEnemyLarge = 3 };

// One enemy: its picture (a child at the node's origin) and the hits it can still take.
class EnemySprite : public bb::Node {
public:
    static EnemySprite* create();
    bool init() override;

    // Picture, hits and start position of a kind: just outside the edge the enemies come
    // from, at a random whole-number place across the window. A kind other than 1..3, or a
    // kind whose picture is missing, gets no picture and no life (and is not spawned).
    void setEnemyByType(EnemyType kind);

    bb::Sprite* getSprite() const { return m_sprite; }
    int getLife() const { return m_life; }
    bb::Vec2 getcurPoint() const { return getPosition(); }
    void loseLife() { if (m_life > 0) --m_life; }
    // The picture's box (with its scale), its origin in world coordinates: what every hit
    // test of the game uses.
    bb::Rect getBoundingBox() const;

    static int hitsFor(EnemyType kind);   // 3, 8, 8

protected:
    EnemySprite() = default;

private:
    bb::Sprite* m_sprite = nullptr;   // child
    int m_life = 0;
};

// A random whole-number coordinate that keeps an item of `itemSize` inside `span`; the
// centre of the span when the item does not fit (it is as wide as the window or wider).
float randomPlaceAcross(float span, float itemSize);

}  // namespace PG
