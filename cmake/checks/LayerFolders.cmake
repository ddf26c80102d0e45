# The folders the include check reads: the game's own and every layer's.
set(GAME_DIRS scenes assemble minigame1 minigame2 minigame3 overlays)
set(LAYER_DIRS app framework engine ${GAME_DIRS})
