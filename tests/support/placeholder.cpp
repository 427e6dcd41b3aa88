// replaced by the game driver
